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

// Decodes one code of the table; returns its value (x << 4 | y, or vwxy for count-1 codes).
inline unsigned decodeHuffman(Layer3BitStream& bits, const HuffmanTable& table)
{
    int width = table.firstBits;
    uint16_t entry = table.lookup[bits.peek(width)];
    while ((entry & 0x8000) == 0)
    {
        bits.skip(width);
        width = (entry >> 12) & 7;
        entry = table.lookup[(entry & 0xfff) + bits.peek(width)];
    }
    bits.skip((entry >> 8) & 31);
    return entry & 0xff;
}
} // namespace vosk
