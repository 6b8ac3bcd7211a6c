#pragma once

#include "mixmodel/undo/StatePositionedEventUndoableAction.h"

class IPositionedComponent;

// One half of a change of a transition made on its timeline item (its fade curve, its kind, its
// placement); the state is captured at once.
class TransitionEventChangedAction : public StatePositionedEventUndoableAction
{
public:
    TransitionEventChangedAction(IPositionedComponent* item, int mode);
    ~TransitionEventChangedAction() override;

    // Restores the live transition when its stored form differs from the recorded one.
    bool apply(PositionedEvent* live) override;
};
