#pragma once

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_wiarchive.hpp>

#include <functional>
#include <istream>

// Every XML archive the program loads is read through one of these, as any of them may come from
// another computer or a damaged disk. `load` gets a reader opened with the program's flags (any of
// ArchiveFlags) over the text as it passes the identity and nesting check (XmlArchiveIdCheck.h).
// - Boost 1.74 compares an end tag's name with the name it expects by reading the expected name at
//   the length of the tag's, past its end when the tag's is longer. The readers leave that
//   comparison out and rely on the check's instead: each end tag closes the element it opened.
// - After `load` the root's closing tag must follow. It is read here: the reader's destructor would
//   otherwise read it and throw where nothing can catch it.
// Throws what the reader or `load` throws (boost::archive::archive_exception for most damage) and
// boost::archive::xml_archive_exception when the root is not closed right after the loaded item.
namespace archiving
{
void readCheckedXml(std::istream& in, unsigned int programFlags,
                    const std::function<void(boost::archive::xml_iarchive&)>& load);
void readCheckedXml(std::wistream& in, unsigned int programFlags,
                    const std::function<void(boost::archive::xml_wiarchive&)>& load);
} // namespace archiving
