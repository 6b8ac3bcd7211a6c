/*
 * Applies a lane's recorded state through one of the tool blocks that may show it. addEvent()
 * collects session identifiers, and apply() resolves them to a block only when the step runs. The
 * lane itself is the live event handed in by the base class.
 */
#include "mixmodel/undo/MultiPositionedEventMoveAndSizeUndoableAction.h"

#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/IToolComponent.h"
#include "mixmodel/undo/UndoEventHelpers.h"

MultiPositionedEventMoveAndSizeUndoableAction::MultiPositionedEventMoveAndSizeUndoableAction(PositionedEvent* event,
                                                                                             int mode, bool captureNow)
    : StatePositionedEventUndoableAction(event, mode)
{
    if (captureNow)
        captureState();
}

MultiPositionedEventMoveAndSizeUndoableAction::~MultiPositionedEventMoveAndSizeUndoableAction() = default;

void MultiPositionedEventMoveAndSizeUndoableAction::addEvent(PositionedEvent* shown)
{
    eventIds.push_back(shown->getSessionEventId());
}

bool MultiPositionedEventMoveAndSizeUndoableAction::apply(PositionedEvent* live)
{
    IPositionedComponent* block = nullptr;
    // Stops at the first block: if the first event has none and the second has one, the third is
    // never looked up. An identifier that findEvent() cannot resolve throws instead of being
    // skipped.
    for (auto id = eventIds.begin(); block == nullptr && id != eventIds.end(); ++id)
        block = findEvent(*id)->getAttachedComponent();
    if (block == nullptr)
        return false;
    auto* tool = dynamic_cast<IToolComponent*>(block);
    auto* lane = dynamic_cast<AutomatedAudioProcess*>(live);
    if (tool != nullptr && lane != nullptr)
        tool->showAutomation(*lane);
    block->applySnapshot(*getSnapshotEvent());
    restoreState(live);
    live->notifyEndAndLength();
    if (auto* layout = findMixLayout())
        layout->refreshLayout();
    return true;
}
