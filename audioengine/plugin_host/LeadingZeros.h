#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>

namespace quellor
{
// The position of the first non-zero byte from the reader's position, looking at most limit bytes
// and never past the end; min(position + limit, length) when there is none. Reads in chunks of at
// most 4096 bytes and leaves the reader wherever the reading stopped.
std::int64_t skipLeadingZeros(SeekableReadInterface& reader, std::int64_t limit);
} // namespace quellor
