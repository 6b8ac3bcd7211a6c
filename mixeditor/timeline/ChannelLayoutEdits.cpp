// The keys of the channel layout and the moves they make (arrow steps through the drag engine's
// entry points, shifts of following events as one undo step), and the blocks of dropped items.
#include "audioengine/graph/ProcessesOfType.h"
#include "foundation/logging/Logger.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/ChannelComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/DragSourceKind.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixeditor/tools/ToolComponent.h"
#include "mixeditor/tools/ToolFactory.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/SetStartPosUndoableAction.h"
#include "mixmodel/undo/StatePositionedEventUndoableAction.h"

#include <exception>
#include <mutex>

using vexolin::audioengine::AudioProcessContainer;
using vexolin::audioengine::processesOfType;

namespace
{
// Any of Shift, Ctrl, Alt or Command makes this false. Mouse buttons don't count as keyboard
// modifiers in JUCE.
bool isPlain(const juce::ModifierKeys& mods)
{
    return !mods.isAnyModifierKeyDown();
}

// On macOS JUCE keeps Ctrl and Command apart, so Cmd+A doesn't pass this test there.
bool isCtrlOnly(const juce::ModifierKeys& mods)
{
    return mods.isCtrlDown() && !mods.isShiftDown() && !mods.isAltDown();
}

// The block shows its event and takes up room on the screen.
bool isShownBlock(IPositionedComponent* item)
{
    // The cast of a null item gives null, so an event without a component counts as not shown.
    auto* block = dynamic_cast<PositionedComponent*>(item);
    return block != nullptr && block->getWidth() > 0;
}

// Keeps the order of the entries. The undo actions take the bare events, while the recorded starts
// stay behind in the entries.
std::vector<PositionedEvent*> eventsOf(const std::vector<MoveEntry>& entries)
{
    std::vector<PositionedEvent*> events;
    for (const MoveEntry& entry : entries)
        events.push_back(entry.event);
    return events;
}
} // namespace

// Deletion reports the key as used. Selecting all and stepping end in false, so JUCE goes on
// offering those keys to other handlers.
bool ChannelLayoutComponent::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    const int code = key.getKeyCode();
    if (isPlain(mods) && (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey))
    {
        deleteSelection();
        return true;
    }
    // The key code may stand for either case of the letter, so it is raised to upper case before
    // the comparison.
    if (isCtrlOnly(mods) && juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(code)) == 'A')
        selectBlocks(trackBlocksInStartOrder());
    else if (isPlain(mods) && (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) && hasSelection())
        moveSelectionByKey((code == juce::KeyPress::leftKey ? -1.0 : 1.0) * sequencer->getSamplesPerPixel());
    return false;
}

// Plays a whole drag in one call: begin, move, end, with the edit bracket opened by
// beginEditAction(false) and closed by beginEditAction(true). Needs a selected block with an
// event. Only the first selected item sets the start and the kind of move.
void ChannelLayoutComponent::moveSelectionByKey(double step)
{
    PositionedComponent* block = selection.getSelectedItem(0);
    PositionedEvent* event = block->getPositionedEvent();
    block->beginEditAction(false);
    block->setCurrentDragMode(PositionedComponent::moveDrag);
    beginDrag(block, {});
    // Read before anything moves, because both the track limits and the shift below are reckoned
    // from the old start.
    const double start = event->getVisibleStart();
    PositionedComponent* track = block->getOwner();
    // An owned event is measured from the start of its owner, so its range runs from 0 to the
    // owner's visible length. With start 100 and step -150 the new start would be -50, and the
    // block stays where it is.
    const bool outsideTrack = track != nullptr
                              && (start + step < 0.0
                                  || event->getVisibleEnd() + step > track->getPositionedEvent()->getVisibleLength());
    if (block->getType() == IPositionedComponent::trackItem)
    {
        // Nothing is excluded, so the selected clip moves along with what follows it. With clips
        // at 0, 1000 and 5000, the middle one selected and a step of 10, the starts become 0, 1010
        // and 5010.
        auto entries = collectEventsFrom(start, nullptr);
        shiftEventsUndoable(entries, step, true);
    }
    else if (!outsideTrack)
    {
        moveBlock(block, start + step, start, step);
    }
    endDrag(block);
    block->dragFinished();
    block->beginEditAction(true);
    // Ends the undo step here, so that the next key press doesn't join this one.
    JuceUndoManager::getInstance()->beginNewTransaction({});
    if (!outsideTrack)
        refreshTrackBlocks();
}

// Gathers clips and transitions that start at or after x and whose block is shown, each with its
// present start. Without a document the list is empty. The entries are a snapshot: they must be
// used before other code moves the same events.
std::vector<MoveEntry> ChannelLayoutComponent::collectEventsFrom(double x, PositionedEvent* excluded)
{
    std::vector<MoveEntry> entries;
    if (document == nullptr)
        return entries;
    const auto collect = [&](AudioProcessContainer& container, PositionedEvent* skipped) {
        // Each container is locked only while it is walked, so the two locks are not held
        // together.
        const std::lock_guard guard(container.getLock());
        for (PositionedEvent* event : processesOfType<PositionedEvent>(container))
            if (event != skipped && event->getVisibleStart() >= x && isShownBlock(findComponentForEvent(*event)))
                entries.push_back({event, event->getVisibleStart(), true});
    };
    collect(document->getTracks(), excluded);
    collect(document->getTransitions(), nullptr); // transitions are never excluded
    return entries;
}

// The two actions bracket the shift: the first is made while the events stand at their old starts,
// the second once they stand at the new ones. Changing this order would leave undo or redo with
// the wrong positions.
void ChannelLayoutComponent::shiftEventsUndoable(std::vector<MoveEntry>& entries, double shift, bool notify)
{
    JuceUndoManager& undo = *JuceUndoManager::getInstance();
    // An undo or redo in progress sets the positions itself. Recording new actions from inside it
    // would disturb the history being replayed.
    if (undo.isPerformingUndoRedo())
        return;
    const auto edit = lockDocumentForEdit();
    const auto events = eventsOf(entries);
    undo.perform(new SetStartPosUndoableAction(events, StatePositionedEventUndoableAction::beforeEdit, notify), {},
                 false);
    shiftEntries(entries, shift, notify);
    undo.perform(new SetStartPosUndoableAction(events, StatePositionedEventUndoableAction::afterEdit, notify), {},
                 false);
}

// Cuts a leftward shift so that no entry starts before 0, and keeps the distances between them.
// With starts 300 and 100 and a shift of -500, the first entry cuts it to -300 and the second to
// -100. The entries may come in any order.
double ChannelLayoutComponent::clampMoveToTimelineStart(const std::vector<MoveEntry>& entries, double shift)
{
    for (const MoveEntry& entry : entries)
        if (entry.start + shift < 0.0)
            shift = -entry.start;
    return shift;
}

void ChannelLayoutComponent::shiftEntries(std::vector<MoveEntry>& entries, double shift, bool notify)
{
    // Counts from the recorded start, not the current one, so repeated calls don't add up: start
    // 1000 shifted by 50 and then by 80 ends at 1080.
    for (MoveEntry& entry : entries)
        entry.event->setStart(entry.start + shift, false, false, notify);
}

// The caller must keep the result in a named variable, or the lock is gone at once. The mutex is
// recursive because edits nest: insertTrackBlockAt holds it while shiftEventsUndoable takes it
// again. Without a document the returned lock holds nothing.
std::unique_lock<std::recursive_mutex> ChannelLayoutComponent::lockDocumentForEdit()
{
    return document != nullptr ? std::unique_lock(document->getLock()) : std::unique_lock<std::recursive_mutex>();
}

// --- Drops ---

PositionedComponent* ChannelLayoutComponent::createBlockFromDescription(const juce::String& description)
{
    const int kind = getDragSourceKind(description);
    // Tools branch off before the try because createToolBlockOfKind catches and logs its own
    // exceptions.
    if (isToolType(kind))
        return createToolBlockOfKind(kind);
    try
    {
        if (kind == IPositionedComponent::transitionItem)
            return createDroppedTransition();
        if (kind != IPositionedComponent::trackItem)
            return nullptr;
        // Released from its unique_ptr, so from here on the block is a plain pointer that the
        // caller must place. Null is a possible result, which appendTrack checks for.
        PositionedComponent* block = blockFactory->createTrackBlockFromDescription(*this, description).release();
        if (block != nullptr)
            block->addComponentListener(this);
        return block;
    }
    catch (const std::exception& error)
    {
        logError(juce::String("A dropped item makes no block: ") + error.what());
        return nullptr;
    }
}

// A new tool, as long as a tenth of the layout's width shows.
PositionedComponent* ChannelLayoutComponent::createToolBlockOfKind(int kind)
{
    try
    {
        ToolComponent* block = createToolComponent(this, kind);
        ScreenPositionConverter* converter = getConverter();
        // Without a converter the tool keeps the length it was made with. The division is in whole
        // pixels: a width of 1205 gives 120.
        if (block != nullptr && converter != nullptr)
            block->getPositionedEvent()->setVisibleLength(converter->pixelsToLength(getWidth() / 10));
        return block;
    }
    catch (const std::exception& error)
    {
        logError(juce::String("A dropped tool makes no block: ") + error.what());
        return nullptr;
    }
}

// Puts the block's event into the container that fits its type. The lane matters for tools alone,
// so appendTrack can pass null for a track.
void ChannelLayoutComponent::insertBlockEvent(PositionedComponent* block, ChannelComponent* lane)
{
    if (isToolType(block->getType()))
    {
        insertToolEvent(*block, lane);
        return;
    }
    if (block->getType() == IPositionedComponent::transitionItem)
    {
        insertTransitionEvent(*block);
        return;
    }
    auto* clip = dynamic_cast<AudioClip*>(block->getPositionedEvent());
    if (block->getType() != IPositionedComponent::trackItem || clip == nullptr)
        return;
    const auto edit = lockDocumentForEdit();
    getClipContainer().addProcess(clip); // under the clip lock; a clip already there is ignored
    // Both signals go out while the document lock is still held. Handlers on this thread can lock
    // it again.
    trackChanged.emit(clip->getLibraryId(), true);
    layoutChanged.emit();
}

// The tool goes into the tool container of the clip whose track block carries the lane.
void ChannelLayoutComponent::insertToolEvent(PositionedComponent& block, ChannelComponent* lane)
{
    // The way to the clip goes from the lane to its parent block and on to that block's event. If
    // any link is missing, the tool is not inserted.
    auto* track = lane != nullptr ? dynamic_cast<PositionedComponent*>(lane->getParentComponent()) : nullptr;
    auto* clip = track != nullptr ? dynamic_cast<AudioClip*>(track->getPositionedEvent()) : nullptr;
    auto* process = dynamic_cast<vexolin::audioengine::AudioProcess*>(block.getPositionedEvent());
    if (clip == nullptr || process == nullptr)
        return;
    {
        const auto edit = lockDocumentForEdit();
        clip->addProcess(process);
    }
    if (ScreenPositionConverter* converter = getConverter())
        converter->stopGlide();
    // Of the tools, only a reverse item makes the carrying track work out its crossfades again.
    if (block.getType() == IPositionedComponent::reverseItem)
        if (auto* carrier = dynamic_cast<TrackLaneBlock*>(track))
            carrier->updateCrossfades(true, false);
}
