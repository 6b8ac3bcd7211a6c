/*
 * Feeds a clip's position map with a silent segment over the tool's span, then a playing one that
 * starts at StartPos. The map asks through nextSegment, and stepCounter picks which of the two
 * comes next. StartPos is the tool's own stored value and is archived after the base classes.
 */
#include "mixmodel/tools/IgnoreAudioProcess.h"

#include "audioengine/graph/TypeCode.h"
#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/ToolArchiveIdentity.h"
#include "mixmodel/archive/ToolArchive.h"

#include <algorithm>

IgnoreAudioProcess::IgnoreAudioProcess(std::string name) : PositionToolProcess(std::move(name)) {}

IgnoreAudioProcess::~IgnoreAudioProcess() = default;

std::uint32_t IgnoreAudioProcess::getTypeCode() const
{
    return vexolin::audioengine::typeCode("xign");
}

juce::String IgnoreAudioProcess::getTypeName()
{
    return "IgnoreAudioProcess";
}

// Two segments: silence from the visible start, then play from StartPos at least one sample later.
void IgnoreAudioProcess::nextSegment(position_segment& candidate, const position_segment& current)
{
    candidate = startCandidate(current, 0, true);
    const int start = spanStart();
    if (stepCounter == 0)
    {
        candidate.outputStart = start;
        candidate.ignored = true;
        // Follows the running segment to the span start in its direction: from output 1000, source
        // 5000, a start of 1500 gives source 5500 forward, 4500 backward.
        candidate.sourceStart = current.sourceStart + (start - current.outputStart) * current.direction;
        candidate.resumePosition = StartPos;
    }
    else if (stepCounter == 1)
    {
        // A span of 1500 to 2000 resumes at 1999; an empty one at 1500 resumes at 1501, not before
        // its own start.
        candidate.outputStart = std::max(spanLastSample(), start + 1);
        candidate.ignored = false;
        candidate.sourceStart = StartPos;
    }
    else
    {
        candidate.direction = position_segment::noMoreSegments;
        return;
    }
    flagRepeat(candidate);
}

std::uint32_t IgnoreAudioProcess::getKind()
{
    return segmentKind::ignore;
}

template <class Archive>
void IgnoreAudioProcess::serialize(Archive& archive, unsigned)
{
    serializeBases(archive, *this);
    archive& boost::serialization::make_nvp("StartPos", StartPos);
}

#define VANTRELLE_INSTANTIATE_IGNORE(Archive) template void IgnoreAudioProcess::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_IGNORE)

BOOST_CLASS_EXPORT_IMPLEMENT(IgnoreAudioProcess)
