#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ITag.h"
#include "plugins/demux_id3/Id3Instance.h"

namespace quellor
{
// Reads the ID3v2 tag at the instance's tag start, when there is one: sets its version, stated end
// and the end of its frames and padding, and reports its text frames when tags is not null. A bad
// frame ends the walk; the frames before it stay reported. A walk that ends well before the stated
// end is logged.
void readId3v2Tag(Id3Instance& id3, ITag* tags, AudioPluginManagerInterface& host);

// Reads from the current position and returns the position of the first non-zero byte, or
// min(position + limit, length) when there is none.
std::int64_t skipZeroBytes(SeekableReadInterface& reader, std::int64_t limit);
} // namespace quellor
