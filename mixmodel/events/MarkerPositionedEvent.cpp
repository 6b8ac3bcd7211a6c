/*
 * Passes a marker to the shared event stream functions in both directions and describes its
 * archive content as the PositionedEvent base alone. The type name lets the factory create a
 * marker again, and serialize is instantiated at the end for the archive kinds the macro lists.
 */
#include "mixmodel/events/MarkerPositionedEvent.h"

#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/archive/EventStreams.h"

#include <boost/serialization/base_object.hpp>

namespace
{
// Spelled like the type name, capital first letter included, unlike the cue's root.
constexpr const char* rootName = "MarkerPositionedEvent";
}

MarkerPositionedEvent::MarkerPositionedEvent(bool limitSize) : PositionedEvent(limitSize) {}

MarkerPositionedEvent::~MarkerPositionedEvent() = default;

bool MarkerPositionedEvent::readFromStream(std::iostream& stream, unsigned flags)
{
    return readEventFromStream(stream, flags, rootName, *this);
}

void MarkerPositionedEvent::writeToStream(std::iostream& stream, unsigned flags)
{
    writeEventToStream(stream, flags, rootName, *this);
}

juce::String MarkerPositionedEvent::getTypeName()
{
    return "MarkerPositionedEvent";
}

template <class Archive>
void MarkerPositionedEvent::serialize(Archive& archive, unsigned)
{
    archive& boost::serialization::make_nvp("PositionedEvent", boost::serialization::base_object<PositionedEvent>(*this));
}

#define VANTRELLE_INSTANTIATE_MARKER(Archive) template void MarkerPositionedEvent::serialize(Archive&, unsigned);
// The body of serialize is visible in this source only, so other sources can link to just the
// instantiations made here.
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_MARKER)

BOOST_CLASS_EXPORT_IMPLEMENT(MarkerPositionedEvent)
