/*
 * Routes redo and undo to apply() for the half of the recorded pair that matches the direction.
 */
#include "mixmodel/undo/StatePositionedEventUndoableAction.h"

#include "mixmodel/events/PositionedEvent.h"
#include "mixmodel/undo/UndoEventHelpers.h"

StatePositionedEventUndoableAction::StatePositionedEventUndoableAction(PositionedEvent* event, int stateMode)
    : PositionedEventUndoableAction(event), mode(stateMode)
{
}

StatePositionedEventUndoableAction::~StatePositionedEventUndoableAction() = default;

bool StatePositionedEventUndoableAction::perform()
{
    return applyWhen(afterEdit);
}

bool StatePositionedEventUndoableAction::undo()
{
    return applyWhen(beforeEdit);
}

bool StatePositionedEventUndoableAction::applyWhen(int appliedMode)
{
    // For the other direction the event is not even looked up, so a missing one cannot throw: undo
    // on mode 1 compares 1 with 0 and returns true, which lets the transaction go on.
    return mode != appliedMode || apply(findEvent(eventId));
}

int StatePositionedEventUndoableAction::getMode() const
{
    return mode;
}

bool StatePositionedEventUndoableAction::isUnchanged()
{
    return getSnapshotEvent()->isEqual(*findEvent(eventId));
}

bool StatePositionedEventUndoableAction::apply(PositionedEvent*)
{
    return true;
}
