/*
 * Stores one event as bytes and brings it back for the undo steps built on it. Construction notes
 * the type name, identifier and enclosing clip; capturing writes the state through the raw event
 * pointer, so it must happen while the recorded event exists. Later steps work from the stored
 * strings: they restore a live target, build a detached snapshot, or re-create and remove the
 * event in the layout.
 */
#include "mixmodel/undo/PositionedEventUndoableAction.h"

#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/events/PositionedEvent.h"
#include "mixmodel/undo/UndoEventHelpers.h"
#include "mixmodel/undo/UndoRedoException.h"

namespace
{
std::unique_ptr<PositionedEvent> createOrThrow(const juce::String& typeName)
{
    auto created = createByTypeName(typeName);
    if (created == nullptr)
        throw UndoRedoException();
    return created;
}

juce::String enclosingClipId(PositionedEvent& event)
{
    auto* trackItem = findParentTrackComponent(event.getAttachedComponent());
    auto* clip = trackItem != nullptr ? trackItem->getPositionedEvent() : nullptr;
    return clip != nullptr ? clip->getSessionEventId() : juce::String();
}
} // namespace

PositionedEventUndoableAction::PositionedEventUndoableAction(PositionedEvent* recorded)
    : event(recorded), typeName(recorded->getTypeName()), eventId(recorded->getSessionEventId()),
      parentId(enclosingClipId(*recorded))
{
}

PositionedEventUndoableAction::~PositionedEventUndoableAction() = default;

int PositionedEventUndoableAction::getSizeInUnits()
{
    // A flat charge whatever the length of the state: a before and after pair costs 20, so the
    // default budget of 30000 holds 1500 pairs.
    return 10;
}

void PositionedEventUndoableAction::captureState()
{
    captureStateWith(0);
}

void PositionedEventUndoableAction::restoreState(PositionedEvent* target)
{
    restoreStateWith(target, 0);
}

PositionedEvent* PositionedEventUndoableAction::getSnapshotEvent()
{
    return getSnapshotEventWith(0);
}

void PositionedEventUndoableAction::setParentEvent(PositionedEvent* parent)
{
    parentId = parent != nullptr ? parent->getSessionEventId() : juce::String();
}

void PositionedEventUndoableAction::captureStateWith(unsigned flags)
{
    state = writeEventState(*event, flags);
    snapshot.reset(); // made again from the new state when next asked for
}

void PositionedEventUndoableAction::restoreStateWith(PositionedEvent* target, unsigned flags)
{
    restoreEventState(*target, state, flags, false);
}

PositionedEvent* PositionedEventUndoableAction::getSnapshotEventWith(unsigned flags)
{
    // Built once per captured state. The flags of the first call decide its content, so they must
    // match those of the capture.
    if (snapshot == nullptr)
    {
        auto rebuilt = createOrThrow(typeName);
        // The new identifier keeps the copy from sharing the live event's.
        restoreEventState(*rebuilt, state, flags, true);
        snapshot = std::move(rebuilt);
    }
    return snapshot.get();
}

bool PositionedEventUndoableAction::recreateEvent()
{
    auto recreated = createOrThrow(typeName);
    restoreEventState(*recreated, state, 0, false);
    // On refusal the unique_ptr still owns the event and frees it.
    if (!insertEvent(*recreated, parentId))
        return false;
    recreated.release(); // the layout owns it now
    return true;
}

bool PositionedEventUndoableAction::removeRecordedEvent()
{
    removeEventFromLayout(findEvent(eventId), true);
    return true;
}
