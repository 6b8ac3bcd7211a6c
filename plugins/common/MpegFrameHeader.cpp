/*
 * Works out validity, stream class, rates and sizes from the raw 32-bit header each time they are
 * asked for, with no other state. frameLength builds on sampleRate and bitrateKbps, which pick
 * table rows by version and layer. The numbers are meaningful only for a header that valid()
 * accepts.
 */
#include "plugins/common/MpegFrameHeader.h"

namespace quellor
{
namespace
{
constexpr int mpeg1 = 3;
constexpr int mpeg2 = 2;
constexpr int mpeg25 = 0;

// kbit/s for bit-rate indices 0 to 15.
constexpr int bitrates[6][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}, // MPEG 1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},    // MPEG 1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},     // MPEG 1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},    // MPEG 2 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},         // MPEG 2 layers II, III
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 0, 0, 0, 0, 0, 0, 0},                    // MPEG 2.5 layer III
};

// 0 for the version and layer pairs without a table (MPEG 2.5 layers I and II).
const int* bitrateTable(int version, int layer)
{
    if (version == mpeg1)
        return bitrates[layer - 1];
    if (version == mpeg2)
        return bitrates[layer == 1 ? 3 : 4];
    return layer == 3 ? bitrates[5] : nullptr;
}

int versionRank(int version)
{
    return version == mpeg1 ? 2 : version == mpeg2 ? 1 : 0;
}
} // namespace

bool MpegFrameHeader::valid() const
{
    // Bit-rate index 0 passes, since it marks free format rather than a reserved value.
    return (raw >> 21) == 0x7FF && version() != 1 && layer() != 4 && bitrateIndex() != 15 &&
           sampleRateIndex() != 3 && (raw & 3) != 2;
}

int MpegFrameHeader::headerClass() const
{
    const int withBitrate = freeFormat() ? 0 : 1;
    // Mixed-radix packing, so that no two combinations collide: MPEG 1 layer III with a bit rate
    // at rate index 0 gives ((2 * 3 + 2) * 2 + 1) * 3 * 2 = 102.
    return (((versionRank(version()) * 3 + layer() - 1) * 2 + withBitrate) * 3 + sampleRateIndex()) * 2;
}

int MpegFrameHeader::bitrateKbps() const
{
    const int* table = bitrateTable(version(), layer());
    return table != nullptr ? table[bitrateIndex()] : 0;
}

int MpegFrameHeader::sampleRate() const
{
    constexpr int base[3] = {11025, 12000, 8000};
    if (sampleRateIndex() == 3 || version() == 1)
        return 0;
    // Each version step doubles the MPEG 2.5 rate: index 0 gives 11025, 22050 or 44100.
    return base[sampleRateIndex()] << versionRank(version());
}

std::uint32_t MpegFrameHeader::frameLength() const
{
    const int rate = sampleRate();
    if (rate == 0 || (version() == mpeg25 && layer() != 3))
        return 0;
    const int kbps = bitrateKbps();
    if (layer() == 1)
        return std::uint32_t((kbps * 12000 / rate + padding()) * 4);
    // Layer III frames of MPEG 2 and 2.5 hold half as many samples, hence half the factor. MPEG 1
    // layer III at 128 kbit/s and 44100 Hz gives 417 bytes, or 418 with padding.
    const int factor = layer() == 3 && version() != mpeg1 ? 72000 : 144000;
    return std::uint32_t(kbps * factor / rate + padding());
}

int MpegFrameHeader::sideInformationSize() const
{
    if (version() == mpeg1)
        return mono() ? 17 : 32;
    return mono() ? 9 : 17;
}
} // namespace quellor
