#include "mixmodel/undo/TransitionEventChangedAction.h"

#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/undo/UndoEventHelpers.h"

TransitionEventChangedAction::TransitionEventChangedAction(IPositionedComponent* item, int mode)
    : StatePositionedEventUndoableAction(item->getPositionedEvent(), mode)
{
    auto* trackItem = findParentTrackComponent(item);
    setParentEvent(trackItem != nullptr ? trackItem->getPositionedEvent() : nullptr);
    captureState();
}

TransitionEventChangedAction::~TransitionEventChangedAction() = default;

bool TransitionEventChangedAction::apply(PositionedEvent* live)
{
    // The whole stored form, not the placement alone: a change of the fade curve keeps the placement.
    if (writeEventState(*live, 0) != state)
        restoreState(live);
    return true;
}
