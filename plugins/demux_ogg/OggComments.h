#pragma once

#include "plugins/common/ITag.h"
#include "plugins/demux_ogg/OggInstance.h"

namespace quellor
{
// Reports the Vorbis comments that start at the instance's comment position as UTF-8 tags named
// by their keys. The comments are read as one run of bytes: a packet continued on the next page
// is not reassembled. Comments of 1024 bytes or more, and comments without "=", are skipped.
void reportVorbisComments(OggInstance& ogg, ITag& tags);
} // namespace quellor
