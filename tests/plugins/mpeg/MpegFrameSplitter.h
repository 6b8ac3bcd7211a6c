#pragma once

#include <cstdint>
#include <vector>

namespace mpegtest
{
struct Frame
{
    std::vector<uint8_t> bytes;
};

// Splits an MPEG audio file into frames as a container would: skips ID3v2 and ID3v1 tags, finds the
// sync word, takes the frame length from the header (free format: the distance to the next matching
// header) and drops the Xing, Info and VBRI frames, which carry no audio. Bytes that do not start a
// valid header are skipped one at a time.
std::vector<Frame> splitFrames(const std::vector<uint8_t>& file);
} // namespace mpegtest
