#pragma once

#include "mixmodel/positions/PositionSegment.h"

// A clip tool that bends what the clip plays. The position map rebuilds its segments by asking the
// tools in visible-start order: resetSegments, then nextSegment for a candidate given the current
// segment, and acceptSegment for the candidate it chooses. Implementations are also AudioProcess
// and PositionedEvent; the map reads the tool's visible span through the latter.
class PositionProcessor
{
public:
    virtual ~PositionProcessor() = default;

    // Forgets the last accepted segment and restarts the step counter.
    virtual void resetSegments();
    // Writes the next candidate: a copy of `current` with what this tool decides; direction
    // noMoreSegments when it has none, sameAsAccepted when it repeats the last accepted one.
    // Does not advance the tool.
    virtual void nextSegment(position_segment& candidate, const position_segment& current) = 0;
    // Stores the segment as accepted, stamps `order` and the step into it and advances.
    virtual void acceptSegment(position_segment& segment);
    virtual std::uint32_t getKind() = 0;

    // Given by every rebuild, from 1 in visible-start order.
    int order = 0;
    // A disabled tool is skipped by the rebuild.
    bool enabled = true;

protected:
    // A copy of the current segment made out as this tool's candidate.
    position_segment startCandidate(const position_segment& current, std::int32_t priority, bool jump);
    // Marks the candidate sameAsAccepted when it repeats the last accepted segment.
    void flagRepeat(position_segment& candidate) const;

    position_segment lastAccepted = position_segment::emptyAccepted();
    int stepCounter = 0;
};
