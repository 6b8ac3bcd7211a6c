/*
 * Chooses the fade curve that a transition's editor shows, by the channel of the clip whose track
 * block holds the transition. The editor is built without an envelope and picks one when laid out,
 * since the choice depends on the block already sitting in a track.
 */
#include "mixeditor/timeline/TransitionEnvelopeComponent.h"

#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/TrackTransitions.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

TransitionEnvelopeComponent::TransitionEnvelopeComponent(IEnvelopeEditListener& block,
                                                         TransitionAudioProcess& shown, juce::Colour colour)
    : EnvelopeComponent(block, nullptr, colour, true, 1.0), transition(shown)
{
}

void TransitionEnvelopeComponent::resized()
{
    if (auto* block = findParentComponentOfClass<PositionedComponent>())
        if (Envelope* fade = fadeEnvelopeForTrack(transition, *block); fade != nullptr && fade != getEnvelope())
            setEnvelope(fade);
    // Runs last, so the layout uses the fade just chosen.
    EnvelopeComponent::resized();
}

// Deck 0 plays at 1 - the fade-in level: its track sees the fade-out.
Envelope* fadeEnvelopeForTrack(TransitionAudioProcess& transition, juce::Component& block)
{
    auto* transitionBlock = dynamic_cast<PositionedComponent*>(&block);
    PositionedComponent* track = transitionBlock != nullptr ? containingTrackBlock(*transitionBlock) : nullptr;
    auto* clip = track != nullptr ? dynamic_cast<AudioClip*>(track->getPositionedEvent()) : nullptr;
    // Channel 0 asks for getFadeEnvelope(false), any other channel for getFadeEnvelope(true).
    return clip != nullptr ? transition.getFadeEnvelope(clip->getChannel() != 0) : nullptr;
}
