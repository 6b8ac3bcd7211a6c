#pragma once

#include <cstddef>
#include <cstdint>

namespace quellor
{
// Where a chain of MPEG audio frames was found.
struct FrameChainResult
{
    std::uint32_t chainStart = 0; // absolute; may lie before the returned frame (see the .cpp)
    std::uint32_t firstHeader = 0; // the raw header at the returned position
    std::uint32_t freeFormatLength = 0; // free-format frame length without padding, else 0
};

// Finds the first frame in buffer (n bytes read at absolute position base) that starts a chain of
// at least three further frames of its class running to the end of the buffer. Returns its
// absolute position and fills result, or -1 when there is none or it lies too near the end.
std::int64_t findFrameChain(const std::uint8_t* buffer, std::size_t n, std::int64_t base, FrameChainResult& result);
} // namespace quellor
