#pragma once

#include "plugins/common/ITag.h"
#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>

namespace quellor
{
// Reports the Vorbis comments whose vendor length starts at position (Ogg and FLAC store them
// alike) as UTF-8 tags named by their keys. The comments are read as one run of bytes. Comments of
// 1024 bytes or more, and comments without "=", are skipped; a short read ends the comments.
void reportVorbisComments(SeekableReadInterface& reader, std::int64_t position, ITag& tags);
} // namespace quellor
