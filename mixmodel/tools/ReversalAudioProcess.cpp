/*
 * Feeds a clip's position map with a backward segment over the tool's span and then a forward one,
 * chosen by stepCounter. The second segment is computed from the first, which must be the current
 * one by then. The tool has no stored values beyond its base classes, and its stream form goes
 * through the shared event reader and writer.
 */
#include "mixmodel/tools/ReversalAudioProcess.h"

#include "audioengine/graph/TypeCode.h"
#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/EventStreams.h"
#include "mixmodel/archive/ToolArchiveIdentity.h"
#include "mixmodel/archive/ToolArchive.h"

#include <algorithm>

namespace
{
// Reading and writing must use the same root name, or stored tools would no longer be found.
constexpr const char* rootName = "reversalAudioProcess";
}

ReversalAudioProcess::ReversalAudioProcess(std::string name) : PositionToolProcess(std::move(name)) {}

ReversalAudioProcess::~ReversalAudioProcess() = default;

std::uint32_t ReversalAudioProcess::getTypeCode() const
{
    return vexolin::audioengine::typeCode("xrev");
}

bool ReversalAudioProcess::readFromStream(std::iostream& stream, unsigned flags)
{
    return readEventFromStream(stream, flags, rootName, *this);
}

void ReversalAudioProcess::writeToStream(std::iostream& stream, unsigned flags)
{
    writeEventToStream(stream, flags, rootName, *this);
}

juce::String ReversalAudioProcess::getTypeName()
{
    return "ReversalAudioProcess";
}

// Two segments: backward from the visible start, then forward from where the backward play
// arrived, at least one sample later.
void ReversalAudioProcess::nextSegment(position_segment& candidate, const position_segment& current)
{
    candidate = startCandidate(current, 0, false);
    const int start = spanStart();
    if (stepCounter == 0)
    {
        candidate.outputStart = start;
        candidate.direction = -1;
        candidate.sourceStart = current.sourceStart + (start - current.outputStart);
    }
    else if (stepCounter == 1)
    {
        // Keeps the backward segment at least one sample long when the span is empty or tiny.
        const int resume = std::max(spanLastSample(), start + 1);
        // Backward play loses one source sample per output sample: from output 1000, source 5000,
        // a resume at 1500 gives source 4500.
        candidate.sourceStart = current.sourceStart + current.outputStart - resume;
        candidate.outputStart = resume;
        candidate.direction = 1;
    }
    else
    {
        // Ends the sequence; the early return keeps this end mark from reaching flagRepeat.
        candidate.direction = position_segment::noMoreSegments;
        return;
    }
    flagRepeat(candidate);
}

std::uint32_t ReversalAudioProcess::getKind()
{
    return segmentKind::reverse;
}

template <class Archive>
void ReversalAudioProcess::serialize(Archive& archive, unsigned)
{
    serializeBases(archive, *this);
}

#define VANTRELLE_INSTANTIATE_REVERSAL(Archive) template void ReversalAudioProcess::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_REVERSAL)

BOOST_CLASS_EXPORT_IMPLEMENT(ReversalAudioProcess)
