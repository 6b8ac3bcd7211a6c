#pragma once

#include <cstdint>

namespace quellor
{
// The tag id of an ID3v2.2 frame: its ID3v2.3 equivalent, or its three characters in the low three
// bytes when it has none.
std::uint32_t tagIdOfVersion22Frame(const std::uint8_t (&id)[3]);
} // namespace quellor
