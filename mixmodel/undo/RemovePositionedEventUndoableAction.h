#pragma once

#include "mixmodel/undo/PositionedEventUndoableAction.h"

// Records an event that the user deleted (its state captured before the removal): undo re-creates it
// under its identifier, redo removes it again.
class RemovePositionedEventUndoableAction : public PositionedEventUndoableAction
{
public:
    // With captureNow the event's state is captured at once.
    RemovePositionedEventUndoableAction(PositionedEvent* event, bool captureNow);
    ~RemovePositionedEventUndoableAction() override;

    bool perform() override;
    bool undo() override;
};
