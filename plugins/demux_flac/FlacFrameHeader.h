#pragma once

#include "plugins/demux_flac/FlacInstance.h"

#include <cstdint>
#include <optional>

namespace quellor
{
// The longest frame header: sync and codes (4 bytes), a 7-byte coded number, a 16-bit block size,
// a 16-bit sample rate and the CRC-8.
constexpr int maximumFlacFrameHeaderSize = 16;

// What a frame header states.
struct FlacFrameHeader
{
    std::int64_t firstSample;
    std::uint32_t blockSize;
    bool fixedBlocking;
    int length; // with the CRC byte
};

// Reads the frame header at bytes (available of them at hand) on its own: its fields, its CRC-8 and
// the stream's sample rate. Nothing when any of them fails.
std::optional<FlacFrameHeader> parseFlacFrameHeader(const StreamFormat& format, const std::uint8_t* bytes,
                                                   int available);

// Checks the frame header at bytes (available of them at hand) against the stream: its fields, its
// CRC-8 and its continuity with the frame accepted before. On acceptance the frame becomes the last
// one (lastFrameSample, lastBlockSize) and the header's length with its CRC byte is returned; 0
// rejects it.
int acceptFlacFrameHeader(FlacInstance& flac, const std::uint8_t* bytes, int available);

// The FLAC frame header CRC-8: polynomial 0x07, initial value 0.
std::uint8_t flacCrc8(const std::uint8_t* bytes, int count);
} // namespace quellor
