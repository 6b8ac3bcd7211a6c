#pragma once

#include "mixmodel/undo/StatePositionedEventUndoableAction.h"

#include <vector>

// One half of a move or resize of an automation lane that several tool blocks show.
class MultiPositionedEventMoveAndSizeUndoableAction : public StatePositionedEventUndoableAction
{
public:
    MultiPositionedEventMoveAndSizeUndoableAction(PositionedEvent* event, int mode, bool captureNow);
    ~MultiPositionedEventMoveAndSizeUndoableAction() override;

    // Lists an event whose tool block may show the lane.
    void addEvent(PositionedEvent* shown);
    // The first listed event that has a block shows the live lane, follows the snapshot, and the lane
    // is restored; false when no listed event has a block.
    bool apply(PositionedEvent* live) override;

private:
    std::vector<juce::String> eventIds;
};
