/*
 * Presents a clip's key points to the curve editor and writes edits back, converting between cents
 * at source positions and normalised values at timeline positions. The points live in the clip;
 * what is kept here is the cents value an edit starts from, which pointsEdited stores and
 * movePoint measures against, so pointsEdited has to come before a series of moves. Adding,
 * removing and moving change the list under the clip's maps lock, commit the key envelope and send
 * a change message.
 */
#include "mixmodel/clip/KeyEnvelopeImpl.h"

#include "mixmodel/clip/ClipCurvePoints.h"
#include "mixmodel/clip/TimeStretchMode.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double centsRange = 1300.0;
constexpr double semitone = 100.0;
} // namespace

KeyEnvelopeImpl::KeyEnvelopeImpl(AudioClip& owner) : ClipEnvelope(owner)
{
}

// Maps 0 to -1300 cents, 0.5 to 0 and 1 to 1300; normalisedOf is the inverse.
double KeyEnvelopeImpl::centsOf(double normalised)
{
    return 2.0 * centsRange * normalised - centsRange;
}

double KeyEnvelopeImpl::normalisedOf(double cents)
{
    return (cents + centsRange) / (2.0 * centsRange);
}

double KeyEnvelopeImpl::timelinePositionOf(std::int32_t sourcePosition)
{
    // Goes through the timeline speed map, so a tempo edit can shift where a key point is shown
    // although its source position is unchanged.
    return AudioClip::sourceToTimeline(sourcePosition, clip.getTimelineSpeedMap(), nullptr);
}

juce::String& KeyEnvelopeImpl::getName(juce::String& out)
{
    return out = "Key";
}

int KeyEnvelopeImpl::getNumPoints()
{
    return static_cast<int>(clip.getKeyPoints().size());
}

void KeyEnvelopeImpl::getPoint(int index, double& position, double& value)
{
    const AudioClip::speed_entry& point = clip.getKeyPoints().at(static_cast<std::size_t>(index));
    position = timelinePositionOf(point.position);
    value = normalisedOf(point.speed);
}

int KeyEnvelopeImpl::findPointBefore(double position)
{
    const double source = clip.localToSource(position);
    return clipcurve::pointBefore(clip.getKeyPoints(), source, clipcurve::roundHalfUp(source));
}

int KeyEnvelopeImpl::addPoint(double position, double value)
{
    const std::lock_guard guard(clip.getMapsLock());
    const auto cents = static_cast<float>(std::clamp(centsOf(value), -centsRange, centsRange));
    const std::int32_t source = clipcurve::roundHalfUp(clip.localToSource(position));
    AudioClip::SpeedMap& keys = clip.editKeyPoints();
    const std::size_t index = clipcurve::insertionIndex(keys, source);
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(index), {source, cents, 1});
    clip.commitKeyEnvelope();
    clip.sendSynchronousChangeMessage();
    return static_cast<int>(index);
}

bool KeyEnvelopeImpl::removePoint(int index)
{
    AudioClip::SpeedMap& keys = clip.editKeyPoints();
    if (index < 0 || static_cast<std::size_t>(index) >= keys.size())
        return false;
    {
        const std::lock_guard guard(clip.getMapsLock());
        // The first point is reset to 0 cents instead of erased, so the curve keeps its starting
        // point.
        if (index == 0)
            keys.front().speed = 0.0f;
        else
            keys.erase(keys.begin() + index);
    }
    clip.sendSynchronousChangeMessage();
    clip.commitKeyEnvelope();
    return true;
}

bool KeyEnvelopeImpl::movePoint(int index, double& position, double& value)
{
    AudioClip::SpeedMap& keys = clip.editKeyPoints();
    if (index < 0 || static_cast<std::size_t>(index) >= keys.size())
        return false;
    const auto i = static_cast<std::size_t>(index);
    value = std::clamp(value, 0.0, 1.0);
    // Measured from the cents at the edit's start, not the current ones, so repeated calls during
    // one drag do not add up. From 150 cents with 390 asked for, the delta of 240 becomes 200 in
    // transpose mode, giving 350, and 100 otherwise, giving 250.
    double delta = centsOf(value) - editStartCents;
    delta = clip.isTransposeMode() ? semitone * std::nearbyint(delta / semitone) : std::clamp(delta, -semitone, semitone);
    const double cents = std::clamp(editStartCents + delta, -centsRange, centsRange);
    value = normalisedOf(cents);

    std::int32_t source = clipcurve::roundHalfUp(clip.localToSource(position));
    // The point may reach its neighbours but not pass them, so the list stays sorted and index
    // keeps naming the same point.
    source = std::max(source, i == 0 ? 0 : keys[i - 1].position);
    if (i + 1 < keys.size())
        source = std::min(source, keys[i + 1].position);
    // Like value above, position goes back to the caller as the limited result, not as requested.
    position = timelinePositionOf(source);
    {
        const std::lock_guard guard(clip.getMapsLock());
        keys[i].position = source;
        keys[i].speed = static_cast<float>(cents);
        clip.commitKeyEnvelope();
    }
    clip.sendSynchronousChangeMessage();
    return true;
}

juce::String& KeyEnvelopeImpl::getValueText(juce::String& out, double value)
{
    return out = juce::String::formatted("%.0lf cents", centsOf(value));
}

double KeyEnvelopeImpl::getValueAt(double position)
{
    const double source = clip.localToSource(position);
    return normalisedOf(clipcurve::valueAt(clip.getKeyPoints(), source, clipcurve::roundHalfUp(source), 0.0));
}

juce::String& KeyEnvelopeImpl::getValueTextAt(juce::String& out, double position)
{
    return getValueText(out, getValueAt(position));
}

bool KeyEnvelopeImpl::isEnabled()
{
    return timeStretchEnabled;
}

void KeyEnvelopeImpl::clear()
{
    // Drops the first point too, after which getLastValue yields 0 cents.
    const std::lock_guard guard(clip.getMapsLock());
    clip.editKeyPoints().clear();
}

double KeyEnvelopeImpl::getLastValue(bool normalised)
{
    const AudioClip::SpeedMap& keys = clip.getKeyPoints();
    const double cents = keys.empty() ? 0.0 : keys.back().speed;
    return normalised ? normalisedOf(cents) : cents;
}

void KeyEnvelopeImpl::pointsEdited(const int* pointIndices, int count)
{
    // The first index sets the reference for the whole edit; with a count of 0 the former one
    // stays.
    if (count > 0)
        editStartCents = clip.getKeyPoints().at(static_cast<std::size_t>(pointIndices[0])).speed;
}
