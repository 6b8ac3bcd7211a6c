#pragma once

#include "tests/plugins/mpeg/MpegFrameSplitter.h"

#include <vector>

namespace mpegtest
{
struct Decoded
{
    std::vector<float> samples; // interleaved by channel
    int channels = 0;
    int failedFrames = 0;       // frames a layer decoder refused or that gave no samples
};

// Reads each frame's header (and CRC) and hands the frame to the layer decoder of the first frame's
// layer, as the decoder plug-in does.
Decoded decodeFrames(const std::vector<Frame>& frames);
} // namespace mpegtest
