/*
 * Redo takes the event out of the layout and undo rebuilds it from the captured state, so that
 * state must be captured while the event still exists.
 */
#include "mixmodel/undo/RemovePositionedEventUndoableAction.h"

RemovePositionedEventUndoableAction::RemovePositionedEventUndoableAction(PositionedEvent* event, bool captureNow)
    : PositionedEventUndoableAction(event)
{
    if (captureNow)
        captureState();
}

RemovePositionedEventUndoableAction::~RemovePositionedEventUndoableAction() = default;

bool RemovePositionedEventUndoableAction::perform()
{
    return removeRecordedEvent();
}

bool RemovePositionedEventUndoableAction::undo()
{
    return recreateEvent();
}
