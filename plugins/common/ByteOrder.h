#pragma once

#include <cstdint>

namespace quellor
{
// Unsigned integers of count bytes (at most 8) stored most significant byte first.
constexpr std::uint64_t bigEndianValue(const std::uint8_t* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Unsigned integers of count bytes (at most 8) stored least significant byte first.
constexpr std::uint64_t littleEndianValue(const std::uint8_t* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}
} // namespace quellor
