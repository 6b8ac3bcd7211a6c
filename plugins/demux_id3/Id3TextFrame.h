#pragma once

#include "plugins/common/ITag.h"

#include <cstdint>

namespace quellor
{
// Reports one ID3v2 text frame ("T..." ids; "TXXX" by its description). content holds the frame's
// encoding byte and text, length bytes; texts end at their first zero. UTF-16 goes out as
// little-endian units. Frames in an unknown encoding, UTF-16 without a byte-order mark, and
// user-defined frames whose description or value is malformed report nothing.
void reportTextFrame(ITag& tags, std::uint32_t id, int version, const std::uint8_t* content, int length);
} // namespace quellor
