/*
 * Holds the bookkeeping that clip tools share while the map is rebuilt: the last accepted segment,
 * the step counter and the test for repeats. A tool is reset, builds candidates with
 * startCandidate and flagRepeat, and moves on when one is accepted.
 */
#include "mixmodel/positions/PositionProcessor.h"

position_segment position_segment::emptyAccepted()
{
    position_segment empty;
    // No candidate with direction 1 or -1 equals this, so a tool's first one is not taken for a
    // repeat.
    empty.outputStart = -1;
    empty.direction = 0;
    return empty;
}

bool position_segment::sameAs(const position_segment& other) const
{
    return outputStart == other.outputStart && sourceStart == other.sourceStart && direction == other.direction &&
           kind == other.kind && owner == other.owner && ignored == other.ignored && jump == other.jump;
}

void PositionProcessor::resetSegments()
{
    const std::int32_t keptResume = lastAccepted.resumePosition;
    lastAccepted = position_segment::emptyAccepted();
    lastAccepted.resumePosition = keptResume;
    stepCounter = 0;
}

void PositionProcessor::acceptSegment(position_segment& segment)
{
    // Stored before the stamping below; sameAs does not compare the index or step.
    lastAccepted = segment;
    segment.processorIndex = order;
    segment.step = stepCounter;
    ++stepCounter;
}

position_segment PositionProcessor::startCandidate(const position_segment& current, std::int32_t priority, bool jump)
{
    position_segment candidate = current;
    candidate.priority = priority;
    candidate.kind = getKind();
    candidate.owner = this;
    candidate.jump = jump;
    return candidate;
}

void PositionProcessor::flagRepeat(position_segment& candidate) const
{
    if (candidate.sameAs(lastAccepted))
        candidate.direction = position_segment::sameAsAccepted;
}
