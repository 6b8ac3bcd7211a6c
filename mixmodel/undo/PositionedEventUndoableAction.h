#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <string>

class PositionedEvent;

// An undo step on one time-line event. It keeps no pointer across edits: it finds the live event
// again by its session identifier and keeps the event's type name and a binary snapshot of its
// state. Steps that cannot find or rebuild their event throw UndoRedoException.
class PositionedEventUndoableAction : public juce::UndoableAction
{
public:
    // Takes the event's type name and identifier (registering it) and, for a tool, the identifier of
    // the clip whose track item encloses its block. The state stays empty until captured.
    explicit PositionedEventUndoableAction(PositionedEvent* event);
    ~PositionedEventUndoableAction() override;

    // Every step counts 10 units.
    int getSizeInUnits() override;
    // Snapshots the recorded event's current state.
    virtual void captureState();
    // Brings the target back to the snapshot.
    virtual void restoreState(PositionedEvent* target);
    // The snapshot rebuilt as an event of its own (fresh identifier, no timeline item), made on
    // first use; throws UndoRedoException when the type name has no creator.
    virtual PositionedEvent* getSnapshotEvent();

    void setParentEvent(PositionedEvent* parent);

protected:
    void captureStateWith(unsigned flags);
    void restoreStateWith(PositionedEvent* target, unsigned flags);
    PositionedEvent* getSnapshotEventWith(unsigned flags);
    // A new event carrying the stored state and identifier, handed to the editor; false when the
    // editor refused it.
    bool recreateEvent();
    // Takes the live event out of the mix.
    bool removeRecordedEvent();

    PositionedEvent* event;
    juce::String typeName;
    juce::String eventId;
    juce::String parentId;
    std::string state;
    std::unique_ptr<PositionedEvent> snapshot;
};
