/*
 * Converts text to its UTF-8 bytes, one per wide character, and back; narrowBytesOf undoes
 * wideBytesOf exactly.
 */
#include "foundation/serialization/ByteText.h"

namespace archiving
{
std::wstring toByteText(const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    return wideBytesOf(utf8);
}

juce::String fromByteText(const std::wstring& bytes)
{
    const std::string utf8 = narrowBytesOf(bytes);
    return juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));
}

std::string narrowBytesOf(const std::wstring& bytes)
{
    std::string narrow;
    narrow.reserve(bytes.size());
    for (const wchar_t c : bytes)
    {
        // The unsigned cast sends a negative wchar_t to the other branch instead of passing it as
        // a byte.
        if (static_cast<unsigned long>(c) <= 0xFF)
            narrow.push_back(static_cast<char>(c));
        else
            narrow += juce::String::charToString(static_cast<juce::juce_wchar>(c)).toStdString();
    }
    return narrow;
}

std::wstring wideBytesOf(const std::string& bytes)
{
    std::wstring wide;
    wide.reserve(bytes.size());
    // Going through unsigned char keeps byte 0xC3 as 0xC3 where plain char is signed.
    for (const char c : bytes)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}
} // namespace archiving
