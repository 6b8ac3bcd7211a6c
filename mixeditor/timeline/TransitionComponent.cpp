/*
 * Keeps the twin blocks of one crossfade in step and on the tracks that the crossfade joins. The
 * twins show the same transition and look each other up in the registry at each use, so neither
 * stores a pointer to the other. Moves and resizes lead to attachToTracks, which changes lanes
 * only once the block's owner no longer overlaps the transition. Selection, stacking, detaching
 * and effects are passed on through the twin's base class version, because its override would call
 * back here without end. dragStarted has to run before dragFinished, and storeAnchorPosition
 * before applyAnchorPosition, since the later call uses what the earlier one saved.
 */
#include "mixeditor/timeline/TransitionComponent.h"

#include "audioengine/graph/EngineGlobals.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/LanePlacement.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/ReparentBlock.h"
#include "mixeditor/timeline/ScopedSuspension.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixeditor/timeline/TrackTransitions.h"
#include "mixeditor/timeline/TransitionEnvelopeComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/TransitionEventChangedAction.h"

namespace
{
constexpr juce::uint32 transitionColour = 0xffff0000;
constexpr double newTransitionSeconds = 60.0;

// Null for a missing track, a track without an event and an event that is no audio clip, so
// callers need a single test.
AudioClip* clipOf(const PositionedComponent* track)
{
    return track != nullptr ? dynamic_cast<AudioClip*>(track->getPositionedEvent()) : nullptr;
}
} // namespace

TransitionComponent::TransitionComponent(ChannelLayoutComponent* layout, TransitionAudioProcess& shown)
    : PositionedComponent("TransitionComponent", layout, &shown, juce::Colour(transitionColour), transitionItem, true),
      transition(shown), channelLayout(layout),
      envelopeEditor(std::make_unique<TransitionEnvelopeComponent>(*this, shown, juce::Colour(transitionColour)))
{
    getTitleLabel()->setText(juce::translate("X-fade"), juce::dontSendNotification);
    // addChildComponent leaves the editor invisible; selectedStateChanged shows it once the block
    // is selected.
    addChildComponent(*envelopeEditor);
}

// Defined here, where TransitionEnvelopeComponent is a complete type, as the unique_ptr needs for
// deleting it; the header only declares that class.
TransitionComponent::~TransitionComponent() = default;

PositionedComponent* TransitionComponent::getContainingTrackComponent() const
{
    return containingTrackBlock(*this);
}

TransitionComponent* TransitionComponent::findTwinTransition() const
{
    return dynamic_cast<TransitionComponent*>(PositionedComponentContainer::getInstance()->findTwin(this));
}

void TransitionComponent::setDeck(int newDeck)
{
    deck = newDeck;
    // Writes the twin's field directly: calling its setDeck would lead straight back here.
    if (auto* twin = findTwinTransition())
        twin->deck = newDeck;
}

void TransitionComponent::updateDeck()
{
    // An own clip starting at 1000 on channel 0 and another starting at 5000 on channel 1 give
    // deck 0. With one clip its channel is taken, and with neither the old deck stays.
    AudioClip* own = clipOf(getContainingTrackComponent());
    auto* twin = findTwinTransition();
    AudioClip* other = clipOf(twin != nullptr ? twin->getContainingTrackComponent() : nullptr);
    if (own == nullptr && other == nullptr)
        return;
    if (own == nullptr || other == nullptr)
        setDeck((own != nullptr ? own : other)->getChannel());
    else
        setDeck(other->getVisibleStart() > own->getVisibleStart() ? own->getChannel() : other->getChannel());
}

void TransitionComponent::updateFadeEnvelope()
{
    // Null means that the block sits in no overlapping track; the editor then keeps the fade it
    // had.
    if (Envelope* fade = fadeEnvelopeForTrack(transition, *this); fade != nullptr && fade != envelopeEditor->getEnvelope())
        envelopeEditor->setEnvelope(fade);
}

void TransitionComponent::updateFadeEnvelopes()
{
    if (auto* twin = findTwinTransition())
        twin->updateFadeEnvelope();
    updateFadeEnvelope();
}

void TransitionComponent::storeAnchorPosition()
{
    // For a transition visible from 5000 in a clip that starts at 2000, the local position 3000 is
    // turned into a source position. Being in source terms, it still names the same spot in the
    // audio after the clip is re-timed. Without an overlapping clip the previous anchor stays.
    if (AudioClip* clip = clipOf(getContainingTrackComponent()))
        anchorSourcePosition = clip->localToSource(transition.getVisibleStart() - clip->getStart());
}

// The re-timed clip may no longer overlap the transition, so the anchor is the clip of the track
// block the transition block sits in, overlapping or not.
void TransitionComponent::applyAnchorPosition()
{
    AudioClip* clip = clipOf(getOwner());
    if (clip == nullptr)
        return;
    auto& undo = *JuceUndoManager::getInstance();
    // The two actions record the transition before and after setStart, so the start may change
    // only between them. The transactions begun on either side keep the pair apart from
    // neighbouring undo steps.
    undo.beginNewTransaction({});
    undo.perform(new TransitionEventChangedAction(this, TransitionEventChangedAction::beforeEdit), {}, true);
    AudioClip::speed_map_cursor cursor = clip->getSpeedMapCursor();
    transition.setStart(clip->sourceToGlobal(anchorSourcePosition, cursor), false, false, true);
    undo.perform(new TransitionEventChangedAction(this, TransitionEventChangedAction::afterEdit), {}, true);
    undo.beginNewTransaction({});
}

void TransitionComponent::envelopeEditStarted(EnvelopeComponent*, int, double)
{
    if (channelLayout != nullptr)
        channelLayout->setEditInProgress(true);
}

void TransitionComponent::envelopeEditEnded(EnvelopeComponent*, int)
{
    if (channelLayout == nullptr)
        return;
    // Cleared before the refresh, so that the layout no longer counts as being edited when it
    // runs.
    channelLayout->setEditInProgress(false);
    channelLayout->refreshLayout();
}

// The track block's own drawing in the block's colour (black while the crossfade is bypassed), so
// the wave under the crossfade shows red, with the block's header on top.
void TransitionComponent::paint(juce::Graphics& g)
{
    PositionedComponent* track = getContainingTrackComponent();
    if (track == nullptr)
        return;
    {
        const juce::Graphics::ScopedSaveState saved(g);
        // For a block at (120, 40) in the track the origin moves to (-120, -40), so the track's
        // own drawing lands exactly under the block. The saved state puts origin and clip region
        // back before the header is drawn.
        const auto offset = track->getLocalPoint(this, juce::Point<int>());
        g.setOrigin(-offset);
        g.reduceClipRegion(track->getLocalBounds());
        // Not through setBlockColour: its repaint of the track would paint this block again, for ever.
        track->paintInColour(g, transition.isBypassed() ? juce::Colours::black : getBlockColour());
    }
    PositionedComponent::paint(g);
}

void TransitionComponent::resized()
{
    PositionedComponent::resized();
    layoutEditor();
    auto* twin = findTwinTransition();
    // A resize can end the twin's overlap with its track as well; a twin that has lost its track
    // then looks for a new one through moved().
    if (twin != nullptr && twin->getContainingTrackComponent() == nullptr)
        twin->moved();
    attachToTracks();
}

// The fade's positions run over the transition's visible span whatever its offsets, so the editor's
// range is that span: the drawn fade lines up with the one that plays.
void TransitionComponent::layoutEditor()
{
    // A block lower than its header gives the editor height 0, not a negative one.
    envelopeEditor->setBounds(0, headerHeight, getWidth(), std::max(0, getHeight() - headerHeight));
    envelopeEditor->setRange(0.0, transition.getVisibleLength());
    // setBounds calls resized only when the size changes, but the range can change at the same
    // pixel size, so the layout is asked for explicitly.
    envelopeEditor->resized();
    envelopeEditor->repaint();
}

void TransitionComponent::moved()
{
    // Attaching can move this block again, and a twin without a track calls moved() back on this
    // one; the flag ends both loops.
    if (inMove)
        return;
    inMove = true;
    attachToTracks();
    if (auto* twin = findTwinTransition(); twin != nullptr && twin->getContainingTrackComponent() == nullptr)
        twin->moved();
    inMove = false;
}

void TransitionComponent::attachToTracks()
{
    auto* twin = findTwinTransition();
    PositionedComponent* twinTrack = twin != nullptr ? twin->getOwner() : nullptr;
    PositionedComponent* track = getOwner();
    // A block whose owner still overlaps the transition stays where it is.
    if (channelLayout == nullptr || getContainingTrackComponent() != nullptr)
        return;
    if (track == nullptr && twin != nullptr && twin->getContainingTrackComponent() != nullptr)
    {
        // A new twin (a dropped crossfade's) goes onto the other track block its crossfade overlaps.
        channelLayout->attachTransitionToTrack(*this, twin->getContainingTrackComponent());
        return;
    }
    // From here on both owners are needed: they are either swapped or used to choose a different
    // track.
    if (track == nullptr || twinTrack == nullptr)
        return;
    if (isMouseDown())
    {
        // Dragged off its track onto the twin's: the twins swap tracks.
        reparentPositionedComponent(*this, twinTrack);
        // Uses the owner read at the top: the call before has already replaced this block's owner
        // with twinTrack, and reading it now would put both twins on one track.
        reparentPositionedComponent(*twin, track);
        return;
    }
    // The twin's track is passed as the one to keep clear of, so the twins do not end up together.
    channelLayout->attachTransitionToTrack(*this, twinTrack);
    if (twin->isMouseDown())
        bringToFront(false);
}

void TransitionComponent::onLayoutSelectionChanged(const BlockLayout::Selection* selection)
{
    auto* twin = findTwinTransition();
    // Selecting either twin counts for both.
    const bool chosen = selection != nullptr && (selection->isSelected(this) || (twin != nullptr && selection->isSelected(twin)));
    setSelected(chosen);
    selectedStateChanged(chosen);
}

void TransitionComponent::setSelected(bool isSelected)
{
    PositionedComponent::setSelected(isSelected);
    if (auto* twin = findTwinTransition())
        twin->PositionedComponent::setSelected(isSelected);
}

void TransitionComponent::selectedStateChanged(bool isSelected)
{
    envelopeEditor->setVisible(isSelected);
}

void TransitionComponent::updateBounds()
{
    PositionedComponent* track = getOwner();
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    if (track == nullptr || converter == nullptr || track->getPositionedEvent() == nullptr)
        return;
    // The lane's x runs from the track's visible start: a transition at 50000 in a track visible
    // from 20000 is placed at the pixel width of 30000. The result is negative when the transition
    // starts before the track.
    const int x = converter->lengthToPixels(transition.getVisibleStart() - track->getPositionedEvent()->getVisibleStart());
    placeOnLane(*this, x, converter->lengthToPixels(transition.getVisibleLength()));
    PositionedComponent::updateBounds();
    layoutEditor();
}

void TransitionComponent::dragStarted()
{
    // Remembered for both twins, because after the drag the tracks they left can no longer be
    // found from the blocks.
    trackAtDragStart = getContainingTrackComponent();
    if (auto* twin = findTwinTransition())
        twin->trackAtDragStart = twin->getContainingTrackComponent();
}

void TransitionComponent::dragFinished()
{
    if (!hasChangedSinceEditBegan())
        return;
    auto* twin = findTwinTransition();
    // Tracks left behind need their crossfades updated as much as those reached. A drag that stays
    // on tracks A and B lists A, A, B, B, and the done list cuts this to one update each.
    std::vector<PositionedComponent*> tracks{getContainingTrackComponent(), trackAtDragStart};
    if (twin != nullptr)
        tracks.insert(tracks.end(), {twin->getContainingTrackComponent(), twin->trackAtDragStart});
    std::vector<PositionedComponent*> done;
    for (PositionedComponent* track : tracks)
    {
        if (track == nullptr || std::find(done.begin(), done.end(), track) != done.end())
            continue;
        done.push_back(track);
        if (auto* carrier = dynamic_cast<TrackLaneBlock*>(track))
            carrier->updateCrossfades(false, true);
    }
}

void TransitionComponent::detachFromLane()
{
    PositionedComponent::detachFromLane();
    if (auto* twin = findTwinTransition())
        twin->PositionedComponent::detachFromLane();
}

void TransitionComponent::bringToFront(bool ignored)
{
    if (getParentComponent() == nullptr)
        return;
    PositionedComponent::bringToFront(ignored);
    if (auto* twin = findTwinTransition(); twin != nullptr && twin->getContainingTrackComponent() != nullptr)
        twin->PositionedComponent::bringToFront(ignored);
}

void TransitionComponent::setBlockEffect(juce::ImageEffectFilter* filter)
{
    PositionedComponent::setBlockEffect(filter);
    if (auto* twin = findTwinTransition())
        twin->PositionedComponent::setBlockEffect(filter);
}

bool TransitionComponent::canBePlacedAt(double start, double end)
{
    if (!PositionedComponent::canBePlacedAt(start, end))
        return false;
    auto* twin = findTwinTransition();
    // The base version checks the twin's placement without demanding that the span overlaps the
    // twin's track too.
    if (twin != nullptr && twin->getContainingTrackComponent() != nullptr
        && !twin->PositionedComponent::canBePlacedAt(start, end))
        return false;
    PositionedComponent* track = getContainingTrackComponent();
    // The span must keep overlapping this block's track. For a track from 1000 to 5000, 4900 to
    // 6000 passes, while 5000 to 6000 only touches the end and is refused.
    return track != nullptr && track->getPositionedEvent()->getVisibleStart() < end
           && start < track->getPositionedEvent()->getVisibleEnd();
}

void TransitionComponent::restoreEventFromStream(std::iostream& stream, unsigned flags)
{
    auto* twin = findTwinTransition();
    PositionedComponent* twinTrack = twin != nullptr ? twin->getOwner() : nullptr;
    // Held until the method returns, so it covers the whole re-read and is lifted even if that
    // throws. Without a twin or its track it does nothing.
    const ScopedSuspension twinTrackSuspended(twinTrack != nullptr ? twinTrack->getPositionedEvent() : nullptr);
    PositionedComponent::restoreEventFromStream(stream, flags);
}

void TransitionComponent::eventStateRestored()
{
    auto* twin = findTwinTransition();
    // The order matters: this block settles first, and the twin then avoids the track it has just
    // taken.
    attachBesides(twin);
    if (twin != nullptr)
        twin->attachBesides(this);
}

void TransitionComponent::attachBesides(TransitionComponent* other)
{
    if (channelLayout != nullptr)
        channelLayout->attachTransitionToTrack(*this, other != nullptr ? other->getContainingTrackComponent() : nullptr);
    // The restored transition may have another length, which the editor's range has to follow.
    layoutEditor();
}

std::unique_ptr<TransitionComponent> createTransition(ChannelLayoutComponent* layout)
{
    auto* transition = new TransitionAudioProcess();
    transition->prepare(vexolin::audioengine::getEngineBlockSize(), true);
    // Lengths are in samples: at 44100 Hz the 60 seconds become 2646000.
    transition->setLength(newTransitionSeconds * vexolin::audioengine::getEngineSampleRate());
    return createTransitionComponent(layout, transition);
}

std::unique_ptr<TransitionComponent> createTransitionComponent(ChannelLayoutComponent* layout,
                                                               TransitionAudioProcess* transition)
{
    // The block keeps only a reference, so deleting it does not free the transition, which must
    // outlive it.
    return std::make_unique<TransitionComponent>(layout, *transition);
}

TransitionComponent* findTransitionComponent(PositionedComponent* block)
{
    // Returns the other block, not the one passed in; a transition block whose twin is not
    // registered therefore gives null.
    auto* twin = block != nullptr ? PositionedComponentContainer::getInstance()->findTwin(block) : nullptr;
    return dynamic_cast<TransitionComponent*>(twin);
}
