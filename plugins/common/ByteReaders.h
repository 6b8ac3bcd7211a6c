#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>

namespace quellor
{
// Fixed-width integers read at the reader's position. A short read leaves the value unspecified
// (zero here): parsers find the end of data by comparing positions with the length. A non-null
// counter grows by the bytes read.
std::uint8_t readU8(SeekableReadInterface& reader, std::int64_t* counter = nullptr);
std::uint16_t readU16LE(SeekableReadInterface& reader, std::int64_t* counter = nullptr);
std::uint16_t readU16BE(SeekableReadInterface& reader, std::int64_t* counter = nullptr);
std::uint32_t readU32LE(SeekableReadInterface& reader, std::int64_t* counter = nullptr);
std::uint32_t readU32BE(SeekableReadInterface& reader, std::int64_t* counter = nullptr);
std::uint64_t readU64LE(SeekableReadInterface& reader, std::int64_t* counter = nullptr);

// Bytes left between the reader's position and its end.
std::int64_t remainingBytes(SeekableReadInterface& reader);
} // namespace quellor
