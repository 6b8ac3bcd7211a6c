#pragma once

#include <cstdint>

namespace quellor
{
// The 32-bit MPEG audio frame header (ISO/IEC 11172-3, 13818-3), most significant bit first.
struct MpegFrameHeader
{
    std::uint32_t raw;

    int version() const { return int(raw >> 19 & 3); } // 3 MPEG 1, 2 MPEG 2, 0 MPEG 2.5
    int layer() const { return 4 - int(raw >> 17 & 3); }
    int bitrateIndex() const { return int(raw >> 12 & 15); }
    int sampleRateIndex() const { return int(raw >> 10 & 3); }
    int padding() const { return int(raw >> 9 & 1); }
    bool mono() const { return (raw >> 6 & 3) == 3; }
    bool freeFormat() const { return bitrateIndex() == 0; }

    // Sync set and no reserved value in version, layer, bit rate, sample rate or emphasis.
    bool valid() const;
    // Equal for two headers of one stream: ignores bit rate, padding and channel mode. Even, 0 to 106.
    int headerClass() const;
    int bitrateKbps() const;
    int sampleRate() const;
    // Bytes including padding; 0 for free format and for MPEG 2.5 layers I and II.
    std::uint32_t frameLength() const;
    // Bytes of side information between the header and a Xing or Info header.
    int sideInformationSize() const;
};

constexpr int mpegHeaderClassCount = 108;
} // namespace quellor
