#pragma once

#include "plugins/common/ITag.h"
#include "plugins/demux_id3/Id3Instance.h"

namespace quellor
{
// Reports the UTF-8 text items of the APE tag by their keys. A header that disagrees with the
// footer abandons the tag; items of 1023 bytes or more and binary items are skipped.
void reportApeItems(Id3Instance& id3, ITag& tags);
} // namespace quellor
