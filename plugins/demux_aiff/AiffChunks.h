#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quellor
{
// One chunk of an IFF form: id, stated size and where its data starts.
struct AiffChunk
{
    std::array<char, 4> id;
    std::uint32_t size;
    std::int64_t dataStart;
    bool truncated; // the next chunk would start beyond the end of the data

    bool is(const char (&name)[5]) const;
};

// Reads the chunk header at the reader's position and moves to the next chunk (padded to an even
// position) unless the chunk is truncated. Empty when the header itself is cut short.
std::optional<AiffChunk> readAiffChunk(SeekableReadInterface& reader);

// The chunks from the reader's position to formEnd; a truncated chunk is the last one.
std::vector<AiffChunk> readAiffChunks(SeekableReadInterface& reader, std::int64_t formEnd);

// An 80-bit big-endian IEEE 754 extended value as float32 (the mantissa rounded to float32 first).
float readExtendedFloat(SeekableReadInterface& reader);
} // namespace quellor
