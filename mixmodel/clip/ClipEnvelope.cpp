/*
 * Builds the shared curve operations on point access and value text that the concrete curves
 * supply, and takes the stepped state from the clip.
 */
#include "mixmodel/clip/ClipEnvelope.h"

#include "mixmodel/clip/AudioClip.h"

// The clip is held by reference, so it must outlive the curve.
ClipEnvelope::ClipEnvelope(AudioClip& owner) : clip(owner)
{
}

bool ClipEnvelope::setPoint(int index, double position, double value)
{
    return movePoint(index, position, value);
}

bool ClipEnvelope::equals(const Envelope& other)
{
    // The interface reads points through non-const calls; reading changes nothing.
    auto& that = const_cast<Envelope&>(other);
    // Checked first, so that each index below exists in both curves.
    if (getNumPoints() != that.getNumPoints())
        return false;
    for (int i = 0; i < getNumPoints(); ++i)
    {
        double position = 0.0, value = 0.0, otherPosition = 0.0, otherValue = 0.0;
        getPoint(i, position, value);
        that.getPoint(i, otherPosition, otherValue);
        // Exact comparison, with no tolerance for rounding.
        if (position != otherPosition || value != otherValue)
            return false;
    }
    return true;
}

juce::String& ClipEnvelope::getPointValueText(juce::String& out, int index)
{
    double position = 0.0;
    double value = 0.0;
    getPoint(index, position, value);
    return getValueText(out, value);
}

bool ClipEnvelope::isStepped()
{
    return clip.isNonInterpolated();
}
