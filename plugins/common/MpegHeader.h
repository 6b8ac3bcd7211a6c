#pragma once

#include <cstdint>

namespace quellor
{
// The 32 bits of an MPEG audio frame header, split as ISO/IEC 11172-3 and 13818-3 lay them out.
struct MpegHeader
{
    static constexpr int mpeg1 = 3;
    static constexpr int mpeg2 = 2;
    static constexpr int mpeg25 = 0;
    static constexpr int singleChannel = 3;
    static constexpr int jointStereo = 1;

    int sync = 0;
    int version = 0;
    int layer = 0; // 1 to 3; 4 stands for the invalid layer field 0
    int protection = 0; // 0: a 16-bit CRC follows the header
    int bitrateIndex = 0;
    int sampleRateIndex = 0;
    int padding = 0;
    int privateBit = 0;
    int mode = 0;
    int modeExtension = 0;
    int copyright = 0;
    int original = 0;
    int emphasis = 0;

    static MpegHeader fromBits(std::uint32_t bits);
    // True when no field holds one of the values the standards leave invalid.
    bool isValid() const;
    int channels() const { return mode == singleChannel ? 1 : 2; }
};
} // namespace quellor
