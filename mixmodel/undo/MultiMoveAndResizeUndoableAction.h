#pragma once

#include "mixmodel/undo/MoveAndSizeUndoableAction.h"

#include <memory>
#include <vector>

// One half of a move or resize of a block that moves other blocks with it: their own steps are its
// sub-actions. A clip's state is its placement and contexts without its processing chain.
class MultiMoveAndResizeUndoableAction : public MoveAndSizeUndoableAction
{
public:
    MultiMoveAndResizeUndoableAction(PositionedEvent* event, int mode);
    ~MultiMoveAndResizeUndoableAction() override;

    void captureState() override;
    void restoreState(PositionedEvent* target) override;
    PositionedEvent* getSnapshotEvent() override;
    // Takes over the step; it runs in the same direction after the event was restored.
    void addSubAction(juce::UndoableAction* action);

private:
    void afterRestore() override;

    std::vector<std::unique_ptr<juce::UndoableAction>> subActions;
};
