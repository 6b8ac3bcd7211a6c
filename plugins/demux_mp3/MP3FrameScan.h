#pragma once

#include "plugins/demux_mp3/MP3Instance.h"

namespace quellor
{
// Takes the frame at scanPosition, bridging up to two stray bytes on either side of it: an audio
// frame joins the index, a Xing, Info or VBRI header frame is passed over. Returns false where the
// stream ends: no frame of the stream's class, an end marker (tag or junk), a frame running past
// the end of the reader, or the end itself.
bool scanNextFrame(MP3Instance& mp3);
} // namespace quellor
