/*
 * Implements streaming once for the events that add nothing to their placement. The stream
 * functions receive the object as its final class together with that class's root name, and then
 * archive it through serialize, which passes on to the PositionedEvent base.
 */
#include "mixmodel/events/PlacementOnlyEvent.h"

#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/archive/EventStreams.h"

#include <boost/serialization/base_object.hpp>

template <class Event>
bool PlacementOnlyEvent<Event>::readFromStream(std::iostream& stream, unsigned flags)
{
    // The downcast is valid because Event itself derives from PlacementOnlyEvent<Event>.
    return readEventFromStream(stream, flags, Event::rootName, static_cast<Event&>(*this));
}

template <class Event>
void PlacementOnlyEvent<Event>::writeToStream(std::iostream& stream, unsigned flags)
{
    writeEventToStream(stream, flags, Event::rootName, static_cast<Event&>(*this));
}

// Cast to the final class, so the archives know how it reaches its base.
template <class Event>
template <class Archive>
void PlacementOnlyEvent<Event>::serialize(Archive& archive, unsigned)
{
    archive& boost::serialization::make_nvp("PositionedEvent",
                                            boost::serialization::base_object<PositionedEvent>(static_cast<Event&>(*this)));
}

// A further placement-only event needs its own line here, in the macro below and among the
// exports.
template class PlacementOnlyEvent<MarkerPositionedEvent>;
template class PlacementOnlyEvent<CuePositionedEvent>;

// Instantiating the class does not instantiate its member templates, so serialize is listed
// separately for each event and archive.
#define VANTRELLE_INSTANTIATE_PLACEMENT_ONLY(Archive)                                                            \
    template void PlacementOnlyEvent<MarkerPositionedEvent>::serialize(Archive&, unsigned);                      \
    template void PlacementOnlyEvent<CuePositionedEvent>::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_PLACEMENT_ONLY)

BOOST_CLASS_EXPORT_IMPLEMENT(MarkerPositionedEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(CuePositionedEvent)
