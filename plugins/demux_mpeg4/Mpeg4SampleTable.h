#pragma once

#include "plugins/demux_mpeg4/Mpeg4Instance.h"

namespace quellor
{
// Rounding of a sample-table lookup: start mode (-1) takes the sample before, end mode (1) rounds
// the frame up to the next sample, 0 is the plain mode; a positive preroll rounds like end mode.
constexpr int lookupStartMode = -1;
constexpr int lookupEndMode = 1;

// The file position of the sample that holds frame, -1 when the tables cannot tell. With moveReader
// the reader goes there and the cursor is set to the sample, whose first frame goes to firstFrame.
std::int64_t lookupSample(Mpeg4Instance& mp4, std::int64_t frame, int rounding, bool moveReader = false,
                          std::int64_t* firstFrame = nullptr);

// Reads the sample sizes and checks the tables in steps of 10000 frames: 1 when they are
// consistent, -1 when not.
int prepareSampleTable(Mpeg4Instance& mp4);

// One sample from the cursor, at most size bytes; 0 past the last chunk.
int readOneSample(Mpeg4Instance& mp4, void* buffer, unsigned size);
} // namespace quellor
