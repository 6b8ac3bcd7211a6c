#pragma once

#include "plugins/demux_flac/FlacInstance.h"

#include <cstdint>

namespace quellor
{
// Reads the metadata blocks after the "fLaC" at flacStart: the format from
// STREAMINFO, the seek table's points into the index (offsets still relative to the first frame),
// where the comments lie, and where the audio starts. Throws std::runtime_error for a structure
// that is not FLAC or that the file does not hold in full.
void readFlacMetadata(FlacInstance& flac);

// Bits per second of bytes that hold frames at sampleRate; 0 when there are no frames to divide by.
float flacBitRate(std::int64_t bytes, float sampleRate, std::int64_t frames);
} // namespace quellor
