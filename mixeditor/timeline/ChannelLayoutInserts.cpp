// Putting track blocks and their clips into the mix: at a position (making room), at the end of the
// mix, and back again when an undo or redo step restores an event.
#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/AddTrackMessage.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/StartOrder.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/CreatePositionedEventUndoableAction.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/repository/MusicRepository.h"

#include <mutex>

namespace
{
// Without a current repository the answer is false, so addComponentForEvent then refuses to
// restore clips.
bool isTrackInLibrary(std::int64_t trackId)
{
    MusicRepository* repository = MusicRepository::getCurrent();
    if (repository == nullptr)
        return false;
    // The read lock is handed to getTrack and must outlive the use of its result, which is why
    // only the comparison leaves this function.
    MusicRepository::ReadLock lock(*repository);
    return repository->getTrack(lock, trackId, false) != nullptr;
}

// The lock spans the whole sort, so no other holder of it sees the children half ordered.
void sortByStart(vexolin::audioengine::AudioProcessContainer& container)
{
    const std::lock_guard guard(container.getLock());
    container.sortChildren(startsEarlier);
}
} // namespace

// Opens a gap as long as the clip and puts the block in it. With a clip of length 3000 at position
// 1000, events at 500, 1000 and 4000 end at 500, 4000 and 7000. The clip's own start is not set
// here: the caller does that first, as moveComponentTo shows.
void ChannelLayoutComponent::insertTrackBlockAt(PositionedComponent* block, double position)
{
    auto* clip = dynamic_cast<AudioClip*>(block->getPositionedEvent());
    if (clip == nullptr)
        return;
    const auto edit = lockDocumentForEdit();
    block->setDetached(false);
    // Collected before the clip joins the container, and with the clip excluded, so that it is not
    // pushed out of its own gap.
    auto entries = collectEventsFrom(position, clip);
    shiftEventsUndoable(entries, clip->getVisibleLength(), true);
    getLane(1)->addAndMakeVisible(block);
    block->addComponentListener(this); // a removal stopped listening
    getClipContainer().addProcess(clip);
    clip->setBypassed(false);
    JuceUndoManager::getInstance()->perform(new CreatePositionedEventUndoableAction(clip, true), {}, false);
    // Clips are also addressed by index, as in getClipStartOrLength, so a newcomer has to take its
    // place by start.
    sortByStart(getClipContainer());
    trackChanged.emit(clip->getLibraryId(), true);
    if (auto* carrier = dynamic_cast<TrackLaneBlock*>(block))
        carrier->updateCrossfades(true, false);
    layoutChanged.emit();
}

void ChannelLayoutComponent::moveComponentTo(IPositionedComponent* item, double position)
{
    auto* block = dynamic_cast<PositionedComponent*>(item);
    if (block == nullptr || block->getPositionedEvent() == nullptr)
        return;
    const auto edit = lockDocumentForEdit();
    PositionedEvent* event = block->getPositionedEvent();
    event->setStart(position, false, false, false);
    // Reads the visible start back from the event, since it is a value of its own and the gap must
    // open where the clip shows.
    insertTrackBlockAt(block, event->getVisibleStart());
}

// Restores a clip, a transition or, failing both, a tool. Only the tool uses the second argument,
// the clip whose track block will carry it. False means that nothing was attached.
bool ChannelLayoutComponent::addComponentForEvent(PositionedEvent* event, PositionedEvent* clip)
{
    if (event == nullptr || document == nullptr)
        return false;
    const auto edit = lockDocumentForEdit();
    if (auto* restoredClip = dynamic_cast<AudioClip*>(event))
    {
        // Checked before anything changes, so a refusal leaves the layout as it was.
        if (!isTrackInLibrary(restoredClip->getLibraryId()))
            return false;
        addTrackBlockForClip(restoredClip);
        layoutChanged.emit();
    }
    else if (auto* transition = dynamic_cast<TransitionAudioProcess*>(event))
    {
        attachTransition(transition);
        // attachTransition appends: an undone removal must leave the transitions in start order,
        // as every other edit and a loaded document keep them.
        sortByStart(document->getTransitions());
    }
    else
    {
        PositionedComponent* track = trackBlockOf(dynamic_cast<AudioClip*>(clip));
        if (track == nullptr)
            return false;
        attachToolToTrack(*event, *track);
    }
    event->notifyEndAndLength();
    assignDecks(); // sorts the clips by start again
    updateLaneBlocks();
    return true;
}

void ChannelLayoutComponent::handleMessage(const juce::Message& message)
{
    if (const auto* add = dynamic_cast<const AddTrackMessage*>(&message))
        appendTrack(add->description);
}

void ChannelLayoutComponent::appendTrack(const juce::String& description)
{
    PositionedComponent* block = createBlockFromDescription(description);
    if (block == nullptr)
        return;
    const auto edit = lockDocumentForEdit();
    // The length is read before the block joins lane 1, because computeLength measures the blocks
    // there and would count the new one. In an empty mix it is 0 and the track starts at 0.
    block->getPositionedEvent()->setStart(getCachedLength(), false, false, false);
    getLane(1)->addAndMakeVisible(block);
    insertBlockEvent(block, nullptr);
    assignDecks();
    updateLaneBlocks();
}
