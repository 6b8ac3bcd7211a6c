#pragma once

#include "foundation/serialization/ArchiveFlags.h"
#include "foundation/serialization/GrowingCollections.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include <istream>
#include <ostream>

// The three archive kinds, opened over a stream with the program's flags (any of ArchiveFlags) and
// boost's defaults: a header, checked XML tags, and UTF-8 output from the wide XML writer. Readers
// accept every archive library version the boost in use accepts; opening a reader over a damaged
// header throws boost::archive::archive_exception. An XML writer closes its root element when it is
// destroyed, so destroy it before using what it wrote.
namespace archiving
{
// Narrow XML: the mix document's file and database forms.
boost::archive::xml_oarchive openNarrowXmlWriter(std::ostream& out, unsigned int programFlags);
boost::archive::xml_iarchive openNarrowXmlReader(std::istream& in, unsigned int programFlags);

// Wide XML: the mix document's text forms.
boost::archive::xml_woarchive openWideXmlWriter(std::wostream& out, unsigned int programFlags);
boost::archive::xml_wiarchive openWideXmlReader(std::wistream& in, unsigned int programFlags);

// Binary: in-memory snapshots (undo states, the clipboard, document copies).
boost::archive::binary_oarchive openBinaryWriter(std::ostream& out, unsigned int programFlags);
boost::archive::binary_iarchive openBinaryReader(std::istream& in, unsigned int programFlags);
} // namespace archiving
