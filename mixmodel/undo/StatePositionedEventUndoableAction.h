#pragma once

#include "mixmodel/undo/PositionedEventUndoableAction.h"

// One half of a recorded change of an event: the editor records a pair, the state before the edit
// (mode 0, applied on undo) and the state after it (mode 1, applied on redo). The other direction
// does nothing. Subclasses say what applying the state means.
class StatePositionedEventUndoableAction : public PositionedEventUndoableAction
{
public:
    enum Mode
    {
        beforeEdit = 0,
        afterEdit = 1,
    };

    StatePositionedEventUndoableAction(PositionedEvent* event, int mode);
    ~StatePositionedEventUndoableAction() override;

    bool perform() override;
    bool undo() override;
    int getMode() const;
    // Whether the snapshot's placement equals the live event's, so the edit changed nothing.
    bool isUnchanged();
    // Brings the live event to the recorded state; false when it cannot. Does nothing here.
    virtual bool apply(PositionedEvent* live);

private:
    bool applyWhen(int appliedMode);

    int mode;
};
