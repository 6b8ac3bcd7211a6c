#pragma once

// Export keys and class versions of the mix model's archived events, and how the loader constructs
// them. Include before archiving events.
#include "foundation/serialization/ClassSchema.h"
#include "mixmodel/events/CuePositionedEvent.h"
#include "mixmodel/events/MarkerPositionedEvent.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

#define VANTRELLE_EVENT_ARCHIVE_IDENTITY(Class, entry)                                                           \
    BOOST_CLASS_VERSION(Class, archiving::schema::entry.version)                                                 \
    BOOST_CLASS_EXPORT_KEY2(Class, archiving::schema::entry.exportKey)

BOOST_CLASS_VERSION(PositionedEvent, archiving::schema::positionedEvent.version)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(MarkerPositionedEvent, markerPositionedEvent)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(CuePositionedEvent, cuePositionedEvent)

namespace boost::serialization
{
// A plain event read through a pointer is size-limited until its "LimitSize" element is read.
template <class Archive>
void load_construct_data(Archive&, PositionedEvent* event, unsigned)
{
    ::new (event) PositionedEvent(true);
}
} // namespace boost::serialization
