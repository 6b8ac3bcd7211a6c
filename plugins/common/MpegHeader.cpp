#include "plugins/common/MpegHeader.h"

namespace quellor
{
MpegHeader MpegHeader::fromBits(std::uint32_t bits)
{
    const auto field = [bits](int lowBit, int width) { return int((bits >> lowBit) & ((1u << width) - 1)); };
    MpegHeader header;
    header.sync = field(21, 11);
    header.version = field(19, 2);
    header.layer = 4 - field(17, 2);
    header.protection = field(16, 1);
    header.bitrateIndex = field(12, 4);
    header.sampleRateIndex = field(10, 2);
    header.padding = field(9, 1);
    header.privateBit = field(8, 1);
    header.mode = field(6, 2);
    header.modeExtension = field(4, 2);
    header.copyright = field(3, 1);
    header.original = field(2, 1);
    header.emphasis = field(0, 2);
    return header;
}

bool MpegHeader::isValid() const
{
    // Bitrate index 0 (free format) is accepted.
    return sync == 0x7ff && version != 1 && layer != 4 && bitrateIndex != 15 && sampleRateIndex != 3 && emphasis != 2;
}
} // namespace quellor
