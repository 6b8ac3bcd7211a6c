#pragma once

#include "plugins/common/MpegHeader.h"

#include <cstdint>

namespace quellor
{
// What the frame-stream readers derive from a valid frame header (ISO/IEC 11172-3, 13818-3). MPEG
// 2.5 is taken as far as layer III at 64 kbit/s: a higher bit rate, or layer I or II, gives no
// usable frame. Invalid headers give zeros, never a division by zero.

constexpr int mpegHeaderSize = 4;

// The 32 header bits from the four bytes at bytes, most significant first.
inline std::uint32_t mpegHeaderBits(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Frames of one stream share a class: it ignores bit rate, padding and channel mode but tells free
// format apart. Even numbers 0 to 106, so a table of this many counters holds every class.
constexpr int mpegHeaderClassCount = 108;
int mpegHeaderClass(const MpegHeader& header);

// Kilobits per second; 0 for free format and for the MPEG 2.5 indices without a rate.
int mpegBitrateKbps(const MpegHeader& header);
int mpegSampleRate(const MpegHeader& header);
int mpegSamplesPerFrame(const MpegHeader& header);
// Bytes of the padding slot: 4 for layer I, 1 otherwise, 0 without padding.
int mpegPaddingBytes(const MpegHeader& header);
// Bytes of a frame with a bit rate, header and padding included; a value below the header size is
// no usable frame. Free-format lengths are not in the header: they are measured.
int mpegFrameLength(const MpegHeader& header);
// Bytes of layer III side information after the header (and after the CRC, when there is one).
int mpegSideInfoSize(const MpegHeader& header);
} // namespace quellor
