// Taking blocks and their events out of the mix (one at a time as undo steps, or in bulk), with the
// following items closing the gap a track leaves, and moving a track to another row of the play order.
#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/RemovePositionedEventUndoableAction.h"

#include <algorithm>

using vexolin::audioengine::AudioProcess;

namespace
{
// Records the event's removal (its state now) in the open undo transaction, without performing it.
void recordRemoval(PositionedEvent& event)
{
    // The closing false keeps perform from carrying out the action, as the callers take the event
    // out themselves right after.
    JuceUndoManager::getInstance()->perform(new RemovePositionedEventUndoableAction(&event, true), {}, false);
}
} // namespace

// A row is an index into the tracks sorted by start, so it can name a different track after each
// edit. A row out of range returns false and changes nothing.
bool ChannelLayoutComponent::removeComponentAt(int index, bool deleteBlock)
{
    const auto tracks = trackBlocksInStartOrder();
    if (index < 0 || index >= static_cast<int>(tracks.size()))
        return false;
    return removeComponent(tracks[static_cast<std::size_t>(index)], deleteBlock);
}

// Returns false, with nothing touched, for a null item, one that is not a PositionedComponent or a
// block without an event. With deleteBlock false the block stays alive and the caller keeps using
// it, as moveTrack does.
bool ChannelLayoutComponent::removeComponent(IPositionedComponent* item, bool deleteBlock)
{
    auto* block = dynamic_cast<PositionedComponent*>(item);
    if (block == nullptr || block->getPositionedEvent() == nullptr)
        return false;
    const auto edit = lockDocumentForEdit();
    // The previous value is put back at the end, so a removal started from within another one sees
    // true and leaves the refresh to the outermost call.
    const bool nested = inNestedRemoval;
    inNestedRemoval = true;
    // Must come before the block may be deleted, since the selection holds its pointer.
    // MixChannelLayoutComponent::deleteSelection also relies on it: its loop ends only when the
    // selection is empty.
    selection.deselect(block);
    switch (block->getType())
    {
    case IPositionedComponent::transitionItem:
        removeTransitionBlock(block, deleteBlock);
        break;
    case IPositionedComponent::trackItem:
        removeTrackBlock(block, deleteBlock);
        computeLength();
        break;
    case IPositionedComponent::markerItem:
        break;
    default:
        removeToolBlock(block, deleteBlock);
        break;
    }
    if (!nested)
        refreshAfterBlockChange();
    itemsChanged.emit();
    inNestedRemoval = nested;
    return true;
}

void ChannelLayoutComponent::refreshAfterBlockChange()
{
    sequencer->stopGlide();
    assignDecks();
    updateLaneBlocks();
    placePreviewMarkers();
}

// Closes the gap the clip leaves: what follows moves left by the clip's length less its overlap
// with the next track, unless another clip covers the removed one.
void ChannelLayoutComponent::removeTrackBlock(PositionedComponent* block, bool deleteBlock)
{
    auto* clip = dynamic_cast<AudioClip*>(block->getPositionedEvent());
    if (clip == nullptr)
        return;
    // The neighbour is looked up while the block is still on its lane. The last track has none.
    const auto tracks = trackBlocksInStartOrder();
    const auto at = std::find(tracks.begin(), tracks.end(), block);
    PositionedComponent* following = at != tracks.end() && at + 1 != tracks.end() ? *(at + 1) : nullptr;

    block->removeComponentListener(this);
    block->detachFromLane(); // takes the track's transitions with it

    // Copied now because trackChanged goes out after the clip has been handed to removeProcess,
    // possibly for deletion.
    const std::int64_t trackId = clip->getLibraryId();
    const double start = clip->getVisibleStart();
    const double end = clip->getVisibleEnd();
    double gap = clip->getVisibleLength();
    // For a clip from 1000 to 5000 and a next one starting at 4600, the gap is 4000 - 400 = 3600,
    // so the next clip lands on 1000, where the removed one began.
    if (AudioClip* overlapping = findClipContaining(end))
        gap -= end - overlapping->getVisibleStart(); // the crossfade into the next track stays
    const bool covered = isCoveredByOtherClip(clip);

    // Comes before setBypassed, so that the recorded state is the one from before the removal.
    recordRemoval(*clip);
    clip->setBypassed(true);
    if (!covered)
    {
        auto entries = collectEventsFrom(start, clip);
        shiftEventsUndoable(entries, clampMoveToTimelineStart(entries, -gap), true);
    }
    // The block points to the clip, so it goes first.
    if (deleteBlock)
        delete block;
    getClipContainer().removeProcess(clip, deleteBlock);
    trackChanged.emit(trackId, false);
    // While an undo or redo is running the neighbour's crossfades are left alone.
    if (auto* next = dynamic_cast<TrackLaneBlock*>(following);
        next != nullptr && !JuceUndoManager::getInstance()->isPerformingUndoRedo())
        next->updateCrossfades(true, false);
    // The entries hold plain event pointers, which must not outlive a deleted clip.
    moveEntries.clear();
}

void ChannelLayoutComponent::removeTransitionBlock(PositionedComponent* block, bool deleteBlock)
{
    PositionedEvent* transition = block->getPositionedEvent();
    // Looked up before the block is deleted, because the search starts from it. Both twins show
    // the same event, so when the block is deleted the other must go too.
    PositionedComponent* twin = PositionedComponentContainer::getInstance()->findTwin(block);
    recordRemoval(*transition);
    block->detachFromLane();
    if (deleteBlock)
    {
        delete block;
        if (twin != nullptr)
        {
            // The twin may be selected on its own account; the caller deselected only the block it
            // was given.
            selection.deselect(twin);
            delete twin;
        }
    }
    if (auto* process = dynamic_cast<AudioProcess*>(transition); process != nullptr && document != nullptr)
        document->getTransitions().removeProcess(process, deleteBlock);
}

// The process is taken out of whichever container is its parent; the block is deleted before it.
void ChannelLayoutComponent::removeToolBlock(PositionedComponent* block, bool deleteBlock)
{
    PositionedEvent* tool = block->getPositionedEvent();
    recordRemoval(*tool);
    block->detachFromLane();
    if (deleteBlock)
        delete block;
    if (auto* process = dynamic_cast<AudioProcess*>(tool))
        if (auto* container = dynamic_cast<vexolin::audioengine::AudioProcessContainer*>(process->getParent()))
            container->removeProcess(process, deleteBlock);
}

void ChannelLayoutComponent::removeTracksAt(const std::vector<int>& rows)
{
    const auto tracks = trackBlocksInStartOrder();
    // Rows are turned into blocks before the first removal, since each removal renumbers the rest:
    // of A B C D, rows 1 and 2 mean B and C, but once B is gone row 2 is D.
    std::vector<PositionedComponent*> chosen;
    for (const int row : rows)
        if (row >= 0 && row < static_cast<int>(tracks.size()))
            chosen.push_back(tracks[static_cast<std::size_t>(row)]);
    const auto edit = lockDocumentForEdit();
    for (PositionedComponent* block : chosen)
        removeComponent(block, true);
    // The removals share the transaction that was open; a new one starts here so that the next
    // edit is a separate undo step.
    JuceUndoManager::getInstance()->beginNewTransaction({});
    layoutChanged.emit();
}

void ChannelLayoutComponent::removeTracksWithIds(const std::vector<std::int64_t>& trackIds)
{
    std::vector<int> rows;
    const auto tracks = trackBlocksInStartOrder();
    for (std::size_t row = 0; row < tracks.size(); ++row)
    {
        auto* clip = dynamic_cast<AudioClip*>(tracks[row]->getPositionedEvent());
        // An empty id list selects every row. An id that occurs on several rows selects each of
        // them.
        if (trackIds.empty()
            || (clip != nullptr && std::find(trackIds.begin(), trackIds.end(), clip->getLibraryId()) != trackIds.end()))
            rows.push_back(static_cast<int>(row));
    }
    removeTracksAt(rows);
}

bool ChannelLayoutComponent::moveTrack(int fromRow, int toRow)
{
    auto tracks = trackBlocksInStartOrder();
    if (fromRow == toRow || fromRow < 0 || fromRow >= static_cast<int>(tracks.size()))
        return true;
    const auto edit = lockDocumentForEdit();
    PositionedComponent* block = tracks[static_cast<std::size_t>(fromRow)];
    removeComponent(block, false);
    // The order is read again because toRow counts rows without the moved track. With A B C,
    // moving row 0 to 1 aims at the start of C; moving it to 2 is past the end of B C and aims at
    // the end of C. With no other track the position stays 0.
    tracks = trackBlocksInStartOrder();
    double position = 0.0;
    if (toRow >= 0 && toRow < static_cast<int>(tracks.size()))
        position = tracks[static_cast<std::size_t>(toRow)]->getPositionedEvent()->getVisibleStart();
    else if (!tracks.empty())
        position = tracks.back()->getPositionedEvent()->getVisibleEnd();
    moveComponentTo(block, position);
    refreshAfterBlockChange();
    layoutChanged.emit();
    return true;
}
