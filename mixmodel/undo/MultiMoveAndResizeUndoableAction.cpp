/*
 * Captures, restores and rebuilds the event with one shared archive flag, since a state must be
 * read back with the flags it was written with, and then runs the attached sub-actions.
 */
#include "mixmodel/undo/MultiMoveAndResizeUndoableAction.h"

#include "foundation/serialization/ArchiveFlags.h"

MultiMoveAndResizeUndoableAction::MultiMoveAndResizeUndoableAction(PositionedEvent* event, int mode)
    : MoveAndSizeUndoableAction(event, mode)
{
}

MultiMoveAndResizeUndoableAction::~MultiMoveAndResizeUndoableAction() = default;

void MultiMoveAndResizeUndoableAction::captureState()
{
    captureStateWith(archiving::withoutProcessingChain);
}

void MultiMoveAndResizeUndoableAction::restoreState(PositionedEvent* target)
{
    restoreStateWith(target, archiving::withoutProcessingChain);
}

PositionedEvent* MultiMoveAndResizeUndoableAction::getSnapshotEvent()
{
    return getSnapshotEventWith(archiving::withoutProcessingChain);
}

void MultiMoveAndResizeUndoableAction::addSubAction(juce::UndoableAction* action)
{
    subActions.emplace_back(action);
}

void MultiMoveAndResizeUndoableAction::afterRestore()
{
    for (auto& subAction : subActions)
    {
        // The mode gives the direction, as the base class calls apply() on redo for afterEdit and
        // on undo for beforeEdit.
        if (getMode() == afterEdit)
            subAction->perform();
        else
            subAction->undo();
    }
}
