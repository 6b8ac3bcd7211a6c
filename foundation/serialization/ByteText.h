#pragma once

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <juce_core/juce_core.h>

#include <string>
#include <type_traits>

// Byte texts: texts of the mix (a clip's identity and file path, the mix document's texts) kept as
// wide strings whose characters are the text's UTF-8 bytes, one byte per character.
//
// Every archive stores them byte for byte. The narrow XML archive would otherwise write each such
// character as UTF-8 of its own (byte 0xC3 as C3 83) and refuse to read non-ASCII in the "C"
// locale; there the bytes go out and come back as they are, so the stored element holds the text's
// own UTF-8. The wide XML and binary archives store the wide string unchanged.
namespace archiving
{
// A character above 0xFF, which only a foreign wide text can hold, counts as its UTF-8 bytes.
std::wstring toByteText(const juce::String& text);
juce::String fromByteText(const std::wstring& bytes);
std::string narrowBytesOf(const std::wstring& bytes);
std::wstring wideBytesOf(const std::string& bytes);

// One byte text as the element `name` of any archive.
template <class Archive>
void saveByteText(Archive& archive, const char* name, const std::wstring& text)
{
    if constexpr (std::is_same_v<Archive, boost::archive::xml_oarchive>)
    {
        const std::string bytes = narrowBytesOf(text);
        archive << boost::serialization::make_nvp(name, bytes);
    }
    else
        archive << boost::serialization::make_nvp(name, text);
}

template <class Archive>
void loadByteText(Archive& archive, const char* name, std::wstring& text)
{
    if constexpr (std::is_same_v<Archive, boost::archive::xml_iarchive>)
    {
        std::string bytes;
        archive >> boost::serialization::make_nvp(name, bytes);
        text = wideBytesOf(bytes);
    }
    else
        archive >> boost::serialization::make_nvp(name, text);
}

// saveByteText or loadByteText, by the archive's direction.
template <class Archive>
void serializeByteText(Archive& archive, const char* name, std::wstring& text)
{
    if constexpr (Archive::is_saving::value)
        saveByteText(archive, name, text);
    else
        loadByteText(archive, name, text);
}
} // namespace archiving
