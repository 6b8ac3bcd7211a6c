#pragma once

#include "mixeditor/envelopes/EnvelopeComponent.h"

class TransitionAudioProcess;

// The fade editor of a transition block: the fade curve seen from the deck of the track block that
// encloses the transition block, the line carried on to the right edge.
class TransitionEnvelopeComponent : public EnvelopeComponent
{
public:
    TransitionEnvelopeComponent(IEnvelopeEditListener& block, TransitionAudioProcess& transition, juce::Colour colour);

    // Picks the fade of the enclosing track's deck (nodes rebuilt only when it changed), then lays out.
    void resized() override;

private:
    TransitionAudioProcess& transition;
};

// The fade of the transition seen from the deck of the track block around the block, or null
// without one.
Envelope* fadeEnvelopeForTrack(TransitionAudioProcess& transition, juce::Component& block);
