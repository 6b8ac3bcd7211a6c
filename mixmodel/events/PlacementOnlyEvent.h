#pragma once

#include "mixmodel/events/PositionedEvent.h"

// An event with no content besides its placement: the markers and cue points that the editor
// places. Its stored form is the placement under the element "PositionedEvent"; `Event` names its
// type (typeName) and its stream root (rootName).
template <class Event>
class PlacementOnlyEvent : public PositionedEvent
{
public:
    explicit PlacementOnlyEvent(bool limitSize) : PositionedEvent(limitSize) {}

    bool readFromStream(std::iostream& stream, unsigned flags) override;
    void writeToStream(std::iostream& stream, unsigned flags) override;
    juce::String getTypeName() override { return Event::typeName; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);
};
