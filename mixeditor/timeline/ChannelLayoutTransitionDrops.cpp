// A crossfade dropped from the tool bar ("X-FADE") onto a track block's tool lane: its twin blocks,
// and its place in the mix between the tracks it overlaps.
#include "audioengine/graph/EngineGlobals.h"
#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixeditor/timeline/TransitionComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include <mutex>

namespace
{
// A crossfade dropped where the tracks overlap by less than one engine block pulls the later track
// left by this fraction of its length, so that there is an overlap to fade over.
constexpr double pullFraction = 0.05;
// The fade level of a crossfade that does not join two tracks.
constexpr double flatFade = 0.5;

AudioClip& clipOf(PositionedComponent& track)
{
    return dynamic_cast<AudioClip&>(*track.getPositionedEvent());
}
} // namespace

PositionedComponent* ChannelLayoutComponent::createDroppedTransition()
{
    std::unique_ptr<TransitionComponent> block = createTransition(this);
    // The twin is found through the block container; a discarded drop deletes it with the block.
    createTransitionComponent(this, &block->getTransition()).release();
    return block.release();
}

void ChannelLayoutComponent::insertTransitionEvent(PositionedComponent& block)
{
    auto* transition = dynamic_cast<TransitionAudioProcess*>(block.getPositionedEvent());
    auto* withDeck = dynamic_cast<TransitionDeckBlock*>(&block);
    if (transition == nullptr || withDeck == nullptr || document == nullptr)
        return;
    const auto edit = lockDocumentForEdit();
    document->getTransitions().addProcess(transition);
    std::vector<PositionedComponent*> overlapped;
    for (PositionedComponent* track : trackBlocksInStartOrder())
        if (track->getPositionedEvent()->overlaps(*transition))
            overlapped.push_back(track);
    transition->clearPoints();
    if (overlapped.size() == 2)
    {
        joinTracksWithTransition(*transition, *withDeck, *overlapped[0], *overlapped[1]);
    }
    else
    {
        transition->addPoint(0.0, flatFade, false);
        transition->addPoint(transition->getVisibleLength(), flatFade, false);
        if (overlapped.size() == 1)
            withDeck->setDeck(clipOf(*overlapped[0]).getChannel());
    }
    sequencer->stopGlide();
}

// The fade runs from the earlier track's deck to the later one's. Tracks that barely touch get an
// overlap: the later track and everything from its start on move left, as part of the drop's step.
void ChannelLayoutComponent::joinTracksWithTransition(TransitionAudioProcess& transition, TransitionDeckBlock& block,
                                                      PositionedComponent& earlier, PositionedComponent& later)
{
    const int deck = clipOf(earlier).getChannel();
    block.setDeck(deck);
    const double from = deck != 0 ? 1.0 : 0.0;
    transition.addPoint(0.0, from, false);
    transition.addPoint(transition.getVisibleLength(), 1.0 - from, false);
    AudioClip& laterClip = clipOf(later);
    if (clipOf(earlier).getVisibleEnd() >= laterClip.getVisibleStart() + vexolin::audioengine::getEngineBlockSize())
        return;
    auto entries = collectEventsFrom(laterClip.getVisibleStart(), nullptr);
    shiftEventsUndoable(entries, -pullFraction * laterClip.getVisibleLength(), false);
    if (auto* carrier = dynamic_cast<TrackLaneBlock*>(&later))
        carrier->updateCrossfades(true, true);
}
