#pragma once

// Export keys and class versions of the parameter-change events. Include before archiving events.
#include "audioengine/events/ParamChangeEvents.h"
#include "foundation/serialization/ClassSchema.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

#define VANTRELLE_EVENT_ARCHIVE_IDENTITY(Class, entry)                                                           \
    BOOST_CLASS_VERSION(vexolin::audioengine::Class, archiving::schema::entry.version)                           \
    BOOST_CLASS_EXPORT_KEY2(vexolin::audioengine::Class, archiving::schema::entry.exportKey)

BOOST_CLASS_VERSION(vexolin::audioengine::Event, archiving::schema::event.version)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(ParamChangeEvent, paramChangeEvent)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(CrushParamChangeEvent, crushParamChangeEvent)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(DelayParamChangeEvent, delayParamChangeEvent)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(FilterParamChangeEvent, filterParamChangeEvent)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(PeqParamChangeEvent, peqParamChangeEvent)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(TransParamChangeEvent, transParamChangeEvent)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(ReverbParamChangeEvent, reverbParamChangeEvent)

namespace vexolin::audioengine
{
// Defined beside the archive forms. The kept reference below makes every program that includes this
// header link them, and with them the export registrations that archiving through base pointers needs.
extern const bool eventArchiveFormsLinked;
__attribute__((used)) static const bool* const linksEventArchiveForms = &eventArchiveFormsLinked;
} // namespace vexolin::audioengine
