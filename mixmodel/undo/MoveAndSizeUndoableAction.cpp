/*
 * Applies a recorded placement to the block first and to the live event second, then lets
 * afterRestore() run follow-up steps before the event announces its end and length.
 */
#include "mixmodel/undo/MoveAndSizeUndoableAction.h"

#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/events/PositionedEvent.h"
#include "mixmodel/undo/UndoEventHelpers.h"

MoveAndSizeUndoableAction::MoveAndSizeUndoableAction(PositionedEvent* event, int mode)
    : StatePositionedEventUndoableAction(event, mode)
{
}

MoveAndSizeUndoableAction::~MoveAndSizeUndoableAction() = default;

bool MoveAndSizeUndoableAction::apply(PositionedEvent* live)
{
    auto* item = live->getAttachedComponent();
    if (item == nullptr)
        return false;
    // Asked before the snapshot is applied, so the answer concerns the block as it was before this
    // step.
    const bool announce = item->needsLayoutChangedAfterEdit(0);
    item->applySnapshot(*getSnapshotEvent());
    restoreState(live);
    afterRestore();
    live->notifyEndAndLength();
    if (auto* layout = findMixLayout())
    {
        if (announce)
            layout->sendLayoutChanged();
        layout->refreshLayout();
    }
    return true;
}

void MoveAndSizeUndoableAction::afterRestore() {}
