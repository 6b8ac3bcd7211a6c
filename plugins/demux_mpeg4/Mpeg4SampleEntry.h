#pragma once

#include "plugins/demux_mpeg4/Mpeg4Boxes.h"
#include "plugins/demux_mpeg4/Mpeg4Instance.h"

namespace quellor
{
// Reads the "stsd" box: exactly one "mp4a" entry with an MPEG-4 audio "esds" gives the codec
// description's place, the sample rate, the channels and the bit rate. False (which ends the
// sample-table walk) for anything else.
bool readSampleDescription(Mpeg4Instance& mp4, const Mpeg4Box& stsd);
} // namespace quellor
