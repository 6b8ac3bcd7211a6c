#pragma once

#include "mixmodel/events/PlacementOnlyEvent.h"

// A marker the user places on the time line.
class MarkerPositionedEvent : public PlacementOnlyEvent<MarkerPositionedEvent>
{
public:
    static constexpr const char* typeName = "MarkerPositionedEvent";
    static constexpr const char* rootName = "MarkerPositionedEvent";

    explicit MarkerPositionedEvent(bool limitSize = false) : PlacementOnlyEvent(limitSize) {}
};
