/*
 * Ties an event to a fake editor item for the item's lifetime and logs requests made of it in
 * calls, in order. The constructor attaches the item and the destructor detaches it through the
 * stored reference, so the event must outlive the item.
 */
#pragma once

#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/events/PositionedEvent.h"

#include <string>
#include <vector>

// A timeline item that shows one event and records what the mix model asks of it; `Interface` is
// the kind of item it stands for.
template <class Interface>
class RecordingItem : public Interface
{
public:
    explicit RecordingItem(PositionedEvent& shown, int type) : event(shown), itemType(type)
    {
        event.setAttachedComponent(this);
    }
    ~RecordingItem() override { event.setAttachedComponent(nullptr); }

    int getType() const override { return itemType; }
    PositionedEvent* getPositionedEvent() const override { return &event; }
    void restoreEventFromStream(std::iostream& stream, unsigned flags) override
    {
        calls.push_back("restoreEventFromStream");
        event.readFromStream(stream, flags);
    }
    // False only for a track item with edit kind 1; a track item with kind 2, or another item type
    // with kind 1, gives true.
    bool needsLayoutChangedAfterEdit(int editKind) const override
    {
        return itemType != IPositionedComponent::trackItem || editKind != 1;
    }
    // Logged and nothing more: the event keeps its state, unlike in restoreEventFromStream, which
    // really reads the stream into it.
    void applySnapshot(PositionedEvent&) override { calls.push_back("applySnapshot"); }

    std::vector<std::string> calls;

private:
    PositionedEvent& event;
    int itemType;
};

class RecordingTimelineItem : public RecordingItem<IPositionedComponent>
{
public:
    explicit RecordingTimelineItem(PositionedEvent& shown, int type = trackItem) : RecordingItem(shown, type) {}
};
