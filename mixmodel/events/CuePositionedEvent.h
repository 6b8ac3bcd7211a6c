/*
 * Gives PlacementOnlyEvent the type name and the stream root under which a cue point is stored.
 */
#pragma once

#include "mixmodel/events/PlacementOnlyEvent.h"

// A cue point on the time line.
class CuePositionedEvent : public PlacementOnlyEvent<CuePositionedEvent>
{
public:
    static constexpr const char* typeName = "CuePositionedEvent";
    // Differs from typeName in its lower-case first letter.
    static constexpr const char* rootName = "cuePositionedEvent";

    explicit CuePositionedEvent(bool limitSize = false) : PlacementOnlyEvent(limitSize) {}
};
