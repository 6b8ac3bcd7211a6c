/*
 * Redo rebuilds the event from the captured state and undo takes it out of the layout, so the
 * state must be captured before the first redo.
 */
#include "mixmodel/undo/CreatePositionedEventUndoableAction.h"

CreatePositionedEventUndoableAction::CreatePositionedEventUndoableAction(PositionedEvent* event, bool captureNow)
    : PositionedEventUndoableAction(event)
{
    if (captureNow)
        captureState();
}

CreatePositionedEventUndoableAction::~CreatePositionedEventUndoableAction() = default;

bool CreatePositionedEventUndoableAction::perform()
{
    return recreateEvent();
}

bool CreatePositionedEventUndoableAction::undo()
{
    return removeRecordedEvent();
}
