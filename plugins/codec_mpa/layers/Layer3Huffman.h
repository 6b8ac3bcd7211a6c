#pragma once

#include "plugins/codec_mpa/layers/Layer3BitStream.h"

#include <cstdint>

namespace vosk
{
// A decoding table built, as the module loads, from one of the standard's Huffman code tables.
struct HuffmanTable
{
    const uint16_t* lookup; // null for the tables the standard leaves undefined (4 and 14)
    int firstBits;
    int linbits;
};

// Big-value tables 0 to 31 (table 0 has no codes: every value is 0).
const HuffmanTable& bigValueTable(unsigned index);
// Count-1 tables A (0) and B (1).
const HuffmanTable& count1Table(unsigned index);

// Decodes one code of the table from a window of the stream (Layer3BitStream::window) and adds its
// length to `used`; returns its value (x << 4 | y, or vwxy for count-1 codes).
inline unsigned decodeHuffman(uint64_t window, const HuffmanTable& table, int& used)
{
    int width = table.firstBits;
    uint16_t entry = table.lookup[window >> (64 - width)];
    while ((entry & 0x8000) == 0)
    {
        used += width;
        window <<= width;
        width = (entry >> 12) & 7;
        entry = table.lookup[(entry & 0xfff) + (window >> (64 - width))];
    }
    used += (entry >> 8) & 31;
    return entry & 0xff;
}
} // namespace vosk
