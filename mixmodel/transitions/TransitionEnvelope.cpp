// The fade curve of a transition as the editor sees it from either lane.
#include "mixmodel/transitions/TransitionAudioProcess.h"

using Impl = TransitionAudioProcess::EnvelopeImpl;

// The view keeps only a reference and a flag, so the transition must outlive it. RenderState
// builds two over the same points: fadeOut with true, fadeIn with false.
Impl::EnvelopeImpl(TransitionAudioProcess& transition, bool isInverted) : owner(transition), inverted(isInverted) {}

juce::String& Impl::getName(juce::String& out)
{
    return out = owner.getEnvelopeName();
}

int Impl::getNumPoints()
{
    return owner.getNumPoints();
}

void Impl::getPoint(int index, double& position, double& value)
{
    owner.getPoint(index, position, value, inverted);
}

int Impl::findPointBefore(double position)
{
    return owner.findPointBefore(position);
}

int Impl::addPoint(double position, double value)
{
    // The curve is stored once, as fade-in levels: 0.25 added through the inverted view is kept as
    // 0.75.
    return owner.addPoint(position, value, inverted);
}

bool Impl::removePoint(int index)
{
    return owner.removePoint(index);
}

bool Impl::movePoint(int index, double& position, double& value)
{
    // Both references go straight through, so whatever the owner writes to them reaches the
    // caller.
    return owner.movePoint(index, position, value, inverted);
}

bool Impl::setPoint(int index, double position, double value)
{
    return owner.setPoint(index, position, value, inverted);
}

bool Impl::equals(const Envelope&)
{
    return true;
}

juce::String& Impl::getPointValueText(juce::String& out, int index)
{
    return out = owner.getPointValueText(index, inverted);
}

juce::String& Impl::getValueText(juce::String& out, double value)
{
    // No mirroring here: the value is already on this view's own scale, so 0.25 reads 25% from
    // either lane.
    return out = TransitionAudioProcess::formatValue(value);
}

double Impl::getValueAt(double position)
{
    return owner.getValueAt(position, inverted);
}

juce::String& Impl::getValueTextAt(juce::String& out, double position)
{
    return out = owner.getValueTextAt(position, inverted);
}

bool Impl::isStepped()
{
    return false;
}

void Impl::clear()
{
    // Empties the one shared curve, so the other lane's view loses its points as well.
    owner.clearPoints();
}

double Impl::getLastValue(bool)
{
    return owner.getLastValue(inverted);
}
