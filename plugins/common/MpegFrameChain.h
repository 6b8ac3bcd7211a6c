#pragma once

#include <cstdint>

namespace quellor
{
// Where a frame-chain search found an MPEG audio stream.
struct FrameChainResult
{
    std::uint32_t chainStart = 0; // absolute; may lie before the returned position when frames overlap it
    std::uint32_t firstHeader = 0; // the raw header at the returned position
    std::uint32_t freeFormatLength = 0; // free-format frame length without padding, else 0
};

// Searches n bytes read at absolute position base for a chain of at least four MPEG audio frames of
// one header class that runs to the end of the buffer. Returns the absolute position of the chain's
// first frame, or -1 when there is none (or it lies too close to the buffer's end to be trusted).
std::int64_t findFrameChain(const std::uint8_t* buffer, int n, std::int64_t base, FrameChainResult& result);
} // namespace quellor
