/*
 * Moves a group of clips to their recorded visible starts as one step. The constructor copies
 * identifiers and positions, so no event pointer is kept. perform() and undo() each call apply()
 * only for the matching mode and otherwise report success, which keeps the undo manager from
 * dropping its history.
 */
#include "mixmodel/undo/SetStartPosUndoableAction.h"

#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/events/PositionedEvent.h"
#include "mixmodel/events/PositionedEventRegistry.h"
#include "mixmodel/undo/StatePositionedEventUndoableAction.h"
#include "mixmodel/undo/UndoEventHelpers.h"
#include "mixmodel/undo/UndoRedoException.h"

SetStartPosUndoableAction::SetStartPosUndoableAction(const std::vector<PositionedEvent*>& events, int stateMode,
                                                     bool notifyListeners)
    : mode(stateMode), notify(notifyListeners)
{
    for (auto* event : events)
        records.push_back({event->getSessionEventId(), event->getVisibleStart()});
}

SetStartPosUndoableAction::~SetStartPosUndoableAction() = default;

bool SetStartPosUndoableAction::perform()
{
    return mode != StatePositionedEventUndoableAction::afterEdit || apply();
}

bool SetStartPosUndoableAction::undo()
{
    return mode != StatePositionedEventUndoableAction::beforeEdit || apply();
}

int SetStartPosUndoableAction::getSizeInUnits()
{
    return 10;
}

bool SetStartPosUndoableAction::apply()
{
    bool announce = false;
    for (const auto& record : records)
    {
        // There is no fallback to findAnyBySessionEventId() here, unlike in findEvent().
        auto* event = PositionedEventRegistry::getInstance().findBySessionEventId(record.eventId);
        if (event == nullptr)
            throw UndoRedoException();
        event->setStart(record.visibleStart, false, false, notify);
        auto* item = event->getAttachedComponent();
        announce = announce || (item != nullptr && item->needsLayoutChangedAfterEdit(1));
    }
    // Done once after the loop, so a single item that asks for it is enough to announce the change
    // for the whole group.
    if (auto* layout = findMixLayout())
    {
        if (announce)
            layout->sendLayoutChanged();
        layout->refreshLayout();
    }
    return true;
}
