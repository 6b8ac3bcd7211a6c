#pragma once

#include <cstdint>
#include <vector>

namespace mpegtest
{
struct Layer1StreamSettings
{
    const char* name;
    unsigned version; // 3 MPEG-1, 2 MPEG-2
    unsigned sampleRateIndex;
    unsigned bitrateIndex;
    unsigned mode;
    unsigned modeExtension;
    bool crc = false; // a CRC-16 after the header, over its last 16 bits and the allocations
};

// A valid layer I stream of 40 frames with pseudo-random allocations, scale factors and samples: no
// tool on the system writes layer I, and random content reaches every allocation and scale factor.
std::vector<uint8_t> writeLayer1Stream(const Layer1StreamSettings& settings);
} // namespace mpegtest
