#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

class PositionedEvent;

// One half of a change of the start positions of several clips: the editor records a pair, the
// starts before the change (mode 0, applied on undo) and after it (mode 1, applied on redo).
class SetStartPosUndoableAction : public juce::UndoableAction
{
public:
    // Records each event's identifier and visible start, in list order. Without notify the clips
    // move silently (the layout is still refreshed).
    SetStartPosUndoableAction(const std::vector<PositionedEvent*>& events, int mode, bool notify);
    ~SetStartPosUndoableAction() override;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override;

private:
    struct StartRecord
    {
        juce::String eventId;
        double visibleStart;
    };

    // Moves every shown event back to its recorded start; throws UndoRedoException at the first
    // that no block shows, leaving the records before it applied.
    bool apply();

    std::vector<StartRecord> records;
    int mode;
    bool notify;
};
