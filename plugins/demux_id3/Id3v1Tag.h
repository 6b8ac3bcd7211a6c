#pragma once

#include "plugins/common/ITag.h"
#include "plugins/demux_id3/Id3Instance.h"

namespace quellor
{
// Reports the ID3v1 (or v1.1) fields as 8-bit texts, the v1.1 track and the genre number as decimal.
void reportId3v1Tag(Id3Instance& id3, ITag& tags);

// A byte value as decimal digits without leading zeros.
void reportDecimal(ITag& tags, std::uint32_t id, unsigned value);
} // namespace quellor
