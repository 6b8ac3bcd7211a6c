#pragma once

#include "mixmodel/undo/StatePositionedEventUndoableAction.h"

class IPositionedComponent;

// One half of a move or resize of one block. The editor captures the state when it records.
class MoveAndSizeUndoableAction : public StatePositionedEventUndoableAction
{
public:
    MoveAndSizeUndoableAction(PositionedEvent* event, int mode);
    ~MoveAndSizeUndoableAction() override;

    // The block follows the snapshot's placement, the event is restored and re-announced, and the
    // layout refreshed; false when the event has no block.
    bool apply(PositionedEvent* live) override;

protected:
    // Runs after the live event was restored, before it is re-announced.
    virtual void afterRestore();
};
