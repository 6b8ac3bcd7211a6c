/*
 * Stores and restores a cue point through the shared event stream functions, handing them the
 * event itself, the caller's flags and one root name. The stored content is just the
 * PositionedEvent base.
 */
#include "mixmodel/events/CuePositionedEvent.h"

#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/archive/EventStreams.h"

#include <boost/serialization/base_object.hpp>

namespace
{
// Reading and writing share this constant so that both sides agree on the name.
constexpr const char* rootName = "cuePositionedEvent";
}

CuePositionedEvent::CuePositionedEvent(bool limitSize) : PositionedEvent(limitSize) {}

CuePositionedEvent::~CuePositionedEvent() = default;

bool CuePositionedEvent::readFromStream(std::iostream& stream, unsigned flags)
{
    return readEventFromStream(stream, flags, rootName, *this);
}

void CuePositionedEvent::writeToStream(std::iostream& stream, unsigned flags)
{
    writeEventToStream(stream, flags, rootName, *this);
}

juce::String CuePositionedEvent::getTypeName()
{
    // Must stay equal to the key in registerEventCreators.
    return "CuePositionedEvent";
}

template <class Archive>
void CuePositionedEvent::serialize(Archive& archive, unsigned)
{
    // base_object also tells Boost how the class reaches its base, which saving or loading through
    // a base pointer relies on.
    archive& boost::serialization::make_nvp("PositionedEvent", boost::serialization::base_object<PositionedEvent>(*this));
}

#define VANTRELLE_INSTANTIATE_CUE(Archive) template void CuePositionedEvent::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_CUE)

BOOST_CLASS_EXPORT_IMPLEMENT(CuePositionedEvent)
