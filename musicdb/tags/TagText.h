#pragma once

#include <juce_core/juce_core.h>

namespace tl
{
// The text of one reported tag and where the data continues after it.
struct DecodedTagText
{
    juce::String text;       // trimmed of blanks at both ends
    int nextByte = 0;        // offset of the first byte after the text and its terminator
};

// Decodes tag data by the plug-in interface's encodings: 1 and 2 UTF-8 (Latin-1 byte by byte when
// the bytes are not valid UTF-8) and 3 UTF-8 (a character cut off at the end dropped), each up to
// the first zero byte of at most length bytes, nextByte past that zero; 4 little-endian UTF-16 up
// to the first zero unit of at most length units, nextByte 0; any other encoding an empty text.
DecodedTagText decodeTagText(int encoding, const void* data, int length);

// The value of an optional sign and the digits after any leading blanks (0 without digits),
// held within the int range.
int leadingInteger(const juce::String& text);

// The leading decimal number (sign, digits, one point, digits); 0 without one.
double leadingDecimal(const juce::String& text);
} // namespace tl
