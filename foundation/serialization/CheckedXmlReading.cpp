/*
 * Loads an XML archive through a stream that checks the text on its way to boost's reader.
 * Constructing the reader consumes the header, the caller's function loads the item, and the
 * root's closing tag is read last. That order is fixed, since all three steps take from the same
 * stream.
 */
#include "foundation/serialization/CheckedXmlReading.h"

#include "foundation/serialization/ArchiveFlags.h"
#include "foundation/serialization/XmlArchiveIdCheck.h"

#include <boost/archive/xml_archive_exception.hpp>
#include <boost/iostreams/filter/symmetric.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include <algorithm>
#include <cassert>
#include <string>
#include <string_view>

namespace archiving
{
namespace
{
constexpr std::string_view rootClosingTag = "</boost_serialization>";
constexpr std::streamsize checkBufferSize = 4096;

// XML's four white-space characters, compared directly so that no locale has a say.
template <class Char>
bool isBlank(Char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads blanks and the root's closing tag, then leaves the stream failed so that the reader's
// destructor reads nothing more.
template <class Char>
void readRootClosingTag(std::basic_istream<Char>& in)
{
    Char first{};
    while (in.get(first) && isBlank(first))
    {
    }
    // The loop has already taken the tag's first character, so only the other 21 of its 22 are
    // read.
    std::basic_string<Char> tag(rootClosingTag.size(), first);
    in.read(tag.data() + 1, static_cast<std::streamsize>(tag.size() - 1));
    // A short read leaves the stream failed, so truncated text counts as not closed.
    const bool closed = in && std::equal(tag.begin(), tag.end(), rootClosingTag.begin(),
                                         [](Char read, char expected) { return read == static_cast<Char>(expected); });
    // Set before the throw, so the reader's destructor meets a failed stream on both paths.
    in.setstate(std::ios_base::failbit);
    if (!closed)
        throw boost::archive::xml_archive_exception(boost::archive::xml_archive_exception::xml_archive_tag_mismatch,
                                                    "boost_serialization");
}

// Both types are deduced: the callback's parameter gives the archive class, the stream its
// character type.
template <class Reader, class Char>
void readThroughCheck(std::basic_istream<Char>& in, unsigned int programFlags,
                      const std::function<void(Reader&)>& load)
{
    // Declared before the reader, so it is destroyed after it.
    boost::iostreams::filtering_stream<boost::iostreams::input, Char> checked;
    // The filter goes in before the source, because pushing the source completes the chain.
    checked.push(boost::iostreams::symmetric_filter<XmlArchiveIdCheck<Char>>(checkBufferSize));
    checked.push(in);
    assert((programFlags & ~allProgramArchiveFlags) == 0);
    // Added after the assert, which would reject this flag as one of boost's own.
    Reader reader(checked, programFlags | boost::archive::no_xml_tag_checking);
    load(reader);
    readRootClosingTag(checked);
}
} // namespace

void readCheckedXml(std::istream& in, unsigned int programFlags,
                    const std::function<void(boost::archive::xml_iarchive&)>& load)
{
    readThroughCheck(in, programFlags, load);
}

void readCheckedXml(std::wistream& in, unsigned int programFlags,
                    const std::function<void(boost::archive::xml_wiarchive&)>& load)
{
    readThroughCheck(in, programFlags, load);
}
} // namespace archiving
