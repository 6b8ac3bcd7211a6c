#pragma once

#include "plugins/common/ByteOrder.h"

#include <cstdint>

namespace quellor
{
constexpr int mpegHeaderSize = 4;

// The 32 header bits from the four bytes at bytes, most significant first.
inline std::uint32_t mpegHeaderBits(const std::uint8_t* bytes)
{
    return std::uint32_t(bigEndianValue(bytes, 4));
}

// Frames of one stream share a class (see headerClass); a table of this many counters holds every class.
constexpr int mpegHeaderClassCount = 108;

// The 32 bits of an MPEG audio frame header, split as ISO/IEC 11172-3 and 13818-3 lay them out, and
// what the containers and the layer decoders derive from them. MPEG 2.5 is taken as far as layer III
// at 64 kbit/s: a higher bit rate, or layer I or II, gives no usable frame. Invalid headers give
// zeros, never a division by zero.
struct MpegHeader
{
    static constexpr int mpeg1 = 3;
    static constexpr int mpeg2 = 2;
    static constexpr int mpeg25 = 0;
    static constexpr int singleChannel = 3;
    static constexpr int jointStereo = 1;

    int sync = 0;
    int version = 0; // 1 is invalid
    int layer = 0; // 1 to 3; 4 stands for the invalid layer field 0
    int protection = 0; // 0: a 16-bit CRC follows the header
    int bitrateIndex = 0; // 0 free format, 15 invalid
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
    bool isMpeg1() const { return version == mpeg1; }
    int channels() const { return mode == singleChannel ? 1 : 2; }

    // Ignores bit rate, padding and channel mode but tells free format apart: even, 0 to 106.
    int headerClass() const;
    // Kilobits per second; 0 for free format and for the MPEG 2.5 indices without a rate.
    int bitrateKbps() const;
    int sampleRate() const;
    int samplesPerFrame() const;
    // Bytes of the padding slot: 4 for layer I, 1 otherwise, 0 without padding.
    int paddingBytes() const;
    // Bytes of a frame with a bit rate, header and padding included; a value below the header size
    // is no usable frame. Free-format lengths are not in the header: they are measured.
    int frameLength() const;
    // Bytes of layer III side information after the header (and after the CRC, when there is one).
    int sideInfoSize() const;
};
} // namespace quellor
