#pragma once

#include "mixmodel/undo/PositionedEventUndoableAction.h"

// Records an event that the user created (the editor creates it first and records without
// performing): undo removes it, redo re-creates it from its state under its identifier.
class CreatePositionedEventUndoableAction : public PositionedEventUndoableAction
{
public:
    // With captureNow the event's state is captured at once.
    CreatePositionedEventUndoableAction(PositionedEvent* event, bool captureNow);
    ~CreatePositionedEventUndoableAction() override;

    bool perform() override;
    bool undo() override;
};
