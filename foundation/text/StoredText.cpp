/*
 * Converts between text and its byte-per-character stored form; "é" is stored as the two
 * characters 0xC3 and 0xA9.
 */
#include "foundation/text/StoredText.h"

std::wstring encodeStoredText(const juce::String& text)
{
    std::wstring stored;
    // Where char is signed, widening without unsigned char would turn 0xC3 into a negative value.
    for (const char* byte = text.toRawUTF8(); *byte != 0; ++byte)
        stored.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*byte)));
    return stored;
}

juce::String decodeStoredText(const std::wstring& stored)
{
    std::string bytes;
    bytes.reserve(stored.size());
    for (const wchar_t character : stored)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(character)));
    return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
}
