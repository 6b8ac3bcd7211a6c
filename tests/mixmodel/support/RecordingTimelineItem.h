#pragma once

#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/events/PositionedEvent.h"

#include <string>
#include <vector>

// A timeline item that shows one event and records what the mix model asks of it.
class RecordingTimelineItem : public IPositionedComponent
{
public:
    explicit RecordingTimelineItem(PositionedEvent& shown, int type = trackItem) : event(shown), itemType(type)
    {
        event.setAttachedComponent(this);
    }
    ~RecordingTimelineItem() override { event.setAttachedComponent(nullptr); }

    int getType() const override { return itemType; }
    PositionedEvent* getPositionedEvent() const override { return &event; }
    void restoreEventFromStream(std::iostream& stream, unsigned flags) override
    {
        calls.push_back("restoreEventFromStream");
        event.readFromStream(stream, flags);
    }
    bool needsLayoutChangedAfterEdit(int editKind) const override { return itemType != trackItem || editKind != 1; }
    void applySnapshot(PositionedEvent&) override { calls.push_back("applySnapshot"); }

    std::vector<std::string> calls;

private:
    PositionedEvent& event;
    int itemType;
};
