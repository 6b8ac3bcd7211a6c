/*
 * Converts UTF-8 text into the byte strings of two other encodings, adding neither a byte order
 * mark nor a terminator.
 */
#include "tests/plugins/tagged/TagLog.h"

#include <juce_core/juce_core.h>

std::string utf16le(const std::string& utf8)
{
    const juce::String text = juce::String::fromUTF8(utf8.c_str());
    std::string bytes;
    for (const juce::juce_wchar c : text)
    {
        // Low byte first: U+20AC becomes AC 20.
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8 & 0xFF));
    }
    return bytes;
}

std::string latin1(const std::string& utf8)
{
    const juce::String text = juce::String::fromUTF8(utf8.c_str());
    std::string bytes;
    for (const juce::juce_wchar c : text)
        bytes.push_back(char(c));
    return bytes;
}
