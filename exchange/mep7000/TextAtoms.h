#pragma once

#include "exchange/mep7000/AtomWriter.h"

#include <cstdint>
#include <map>
#include <vector>

namespace mep7000
{
// The kinds of text a track carries in the library files.
enum TextKind
{
    genreText = 0,
    artistText = 1,
    albumText = 2,
    titleText = 3,
    pathText = 4,
};

// 16-bit code units of UTF-8 bytes followed by one 0 unit: little-endian units when littleEndian,
// byte-swapped units otherwise. Sequences of 1, 2 and 3 bytes; a lead byte from 0x80 that is not of
// the form 110xxxxx starts a 3-byte sequence, except that 11110xxx starts a 4-byte one, which gives
// a surrogate pair. A sequence cut short by the end of the bytes ends the text.
std::vector<std::uint16_t> utf8ToUtf16(const char* utf8, size_t length, bool littleEndian);

// The distinct texts of one kind in the order of their first appearance (exact comparison).
class DistinctTexts
{
public:
    // The text's index, appending it when it is new.
    int indexOf(const juce::String& text);

private:
    std::map<juce::String, int> indices;
};

// One "pdst" atom under parent: the kind, the text's index in texts (0 without a list), the byte
// length L and the text as UTF-16LE, zero-terminated and padded to a multiple of 4 bytes.
void writeStringAtom(const juce::String& text, TextKind kind, juce::OutputStream& stream, AtomWriter& parent,
                     DistinctTexts* texts);
} // namespace mep7000
