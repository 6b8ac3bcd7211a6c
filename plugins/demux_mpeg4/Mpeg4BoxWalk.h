#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/demux_mpeg4/Mpeg4Instance.h"

namespace quellor
{
// Walks the box tree from position 0: "ftyp" first, then the first complete sound track's sample
// entry and tables, and the range of moov/udta. Fills the format and logs the stream; false when
// the file is not an MPEG-4 audio file this container serves (no "ftyp", a video track, no
// complete sound track).
bool walkMpeg4File(Mpeg4Instance& mp4, AudioPluginManagerInterface& host);
} // namespace quellor
