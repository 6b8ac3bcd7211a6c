#pragma once

#include <cstddef>
#include <cstdint>

namespace quellor
{
// The format of one audio stream as containers and decoders report it. Pointer-free, so its byte
// layout is part of the binary interface and is pinned below. Writers zero all 72 bytes first.
struct StreamFormat
{
    // Values of `flags`.
    static constexpr std::uint32_t floatSamples = 2;
    static constexpr std::uint32_t bigEndianSamples = 4;
    static constexpr std::uint32_t unsignedBytes = 8;

    std::uint64_t reserved;
    std::uint64_t byteLength;
    std::int64_t frameCount;
    std::int64_t nominalFrameCount;
    std::uint8_t containerSpecific[12];
    float sampleRate;
    std::uint8_t channels;
    std::uint8_t bitsPerSample;
    std::uint8_t bytesPerSample;
    std::uint8_t bytesPerFrame;
    float bitRate;
    std::uint32_t framesPerPacket;
    float gain;
    std::uint32_t flags;
    std::uint32_t extraFlags;
};

static_assert(sizeof(StreamFormat) == 72 && alignof(StreamFormat) == 8);
static_assert(offsetof(StreamFormat, byteLength) == 8);
static_assert(offsetof(StreamFormat, frameCount) == 16);
static_assert(offsetof(StreamFormat, nominalFrameCount) == 24);
static_assert(offsetof(StreamFormat, containerSpecific) == 32);
static_assert(offsetof(StreamFormat, sampleRate) == 44);
static_assert(offsetof(StreamFormat, channels) == 48);
static_assert(offsetof(StreamFormat, bitsPerSample) == 49);
static_assert(offsetof(StreamFormat, bytesPerSample) == 50);
static_assert(offsetof(StreamFormat, bytesPerFrame) == 51);
static_assert(offsetof(StreamFormat, bitRate) == 52);
static_assert(offsetof(StreamFormat, framesPerPacket) == 56);
static_assert(offsetof(StreamFormat, gain) == 60);
static_assert(offsetof(StreamFormat, flags) == 64);
static_assert(offsetof(StreamFormat, extraFlags) == 68);

// The starting value of a format that a parser or decoder fills in: all zero, unit gain.
inline StreamFormat unitGainFormat()
{
    StreamFormat format{};
    format.gain = 1.0f;
    return format;
}
} // namespace quellor
