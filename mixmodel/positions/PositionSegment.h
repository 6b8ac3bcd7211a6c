#pragma once

#include "audioengine/graph/TypeCode.h"

#include <cstdint>

class PositionProcessor;

// Kinds of the tools that bend a clip's play-out, and of the segments they make.
namespace segmentKind
{
inline constexpr std::uint32_t none = vexolin::audioengine::typeCode("none");
inline constexpr std::uint32_t loop = vexolin::audioengine::typeCode("loop");
inline constexpr std::uint32_t ignore = vexolin::audioengine::typeCode("igno");
inline constexpr std::uint32_t reverse = vexolin::audioengine::typeCode("revr");
} // namespace segmentKind

// One stretch of a clip's position map, from its outputStart up to the next segment's: output
// position x plays source position (x - outputStart) * direction + sourceStart.
struct position_segment
{
    // A candidate's direction besides +1 and -1: the processor has nothing more...
    static constexpr std::int32_t noMoreSegments = 0;
    // ...or the candidate repeats the processor's last accepted segment.
    static constexpr std::int32_t sameAsAccepted = 2;

    std::int32_t processorIndex = 0; // `order` of the maker; 0 for the initial segment
    std::int32_t step = -1;          // number of the segment within its maker
    bool ignored = false;            // nothing of the source plays here
    bool jump = false;               // the renderer must re-seek at the start
    std::int32_t outputStart = 0;
    std::int32_t sourceStart = 0;
    std::int32_t resumePosition = 0; // where play resumes after an ignored stretch
    std::int32_t direction = 1;
    std::int32_t priority = 0;       // 0 sorts before 1 at equal outputStart
    std::uint32_t kind = segmentKind::none;
    PositionProcessor* owner = nullptr;

    // Plain forward play from the start of the track.
    static position_segment initial() { return {}; }
    // What a processor holds before its first accepted segment of a rebuild.
    static position_segment emptyAccepted();
    // The fields by which a candidate repeats an accepted segment.
    bool sameAs(const position_segment& other) const;
};

// One run of output samples that maps linearly onto the source.
struct play_chunk
{
    double sourcePosition = 0.0; // including the map's sourceOffset
    double rate = 0.0;           // the caller's speed, negated when playing backward
    double factor = 1.0;
    std::uint32_t count = 0;
    bool jump = false;
    bool ignored = false;
    std::int32_t resumePosition = 0; // written only before an ignore tool's second segment
};
