#pragma once

#include "plugins/common/ITag.h"
#include "plugins/demux_mpeg4/Mpeg4Instance.h"

namespace quellor
{
// Reports the metadata items of moov/udta/meta/ilst that map to tag ids: UTF-8 texts below 256
// bytes, and numbers (track, genre, rating) as decimal texts.
void reportMetadataItems(Mpeg4Instance& mp4, ITag& tags);
} // namespace quellor
