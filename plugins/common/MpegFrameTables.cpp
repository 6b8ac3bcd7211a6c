/*
 * Free functions that derive rates, sample counts and byte sizes from an already split MpegHeader.
 * The frame length comes from the sample rate and the bit rate, and both of those check the
 * header's validity before they touch a table. The class, sample count, padding and side
 * information functions make no such check, so their callers must pass a valid header.
 */
#include "plugins/common/MpegFrameTables.h"

namespace quellor
{
namespace
{
// Kilobits per second by bit-rate index 0 to 15.
using BitrateRow = int[16];
constexpr BitrateRow mpeg1Layer1 = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0};
constexpr BitrateRow mpeg1Layer2 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
constexpr BitrateRow mpeg1Layer3 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr BitrateRow mpeg2Layer1 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0};
constexpr BitrateRow mpeg2Layer23 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr BitrateRow mpeg25Layer3 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 0, 0, 0, 0, 0, 0, 0};
constexpr BitrateRow noBitrates = {};

constexpr int baseSampleRates[3] = {11025, 12000, 8000}; // MPEG 2.5; doubled for MPEG 2, quadrupled for MPEG 1

const BitrateRow& bitrateRow(const MpegHeader& header)
{
    switch (header.version)
    {
    case MpegHeader::mpeg1:
        return header.layer == 1 ? mpeg1Layer1 : header.layer == 2 ? mpeg1Layer2 : mpeg1Layer3;
    case MpegHeader::mpeg2:
        return header.layer == 1 ? mpeg2Layer1 : mpeg2Layer23;
    default:
        return header.layer == 3 ? mpeg25Layer3 : noBitrates;
    }
}

// 0 for MPEG 2.5, 1 for MPEG 2, 2 for MPEG 1.
int versionRank(const MpegHeader& header)
{
    // Relies on the version codes 2 and 3 being adjacent; code 1 is invalid and would share rank
    // 0.
    return header.version == MpegHeader::mpeg25 ? 0 : header.version - 1;
}
} // namespace

int mpegHeaderClass(const MpegHeader& header)
{
    // This is 1 when the header carries a bit rate and 0 for free format.
    const int freeFormat = header.bitrateIndex != 0 ? 1 : 0;
    return (((versionRank(header) * 3 + header.layer - 1) * 2 + freeFormat) * 3 + header.sampleRateIndex) * 2;
}

int mpegBitrateKbps(const MpegHeader& header)
{
    return header.isValid() ? bitrateRow(header)[header.bitrateIndex] : 0;
}

int mpegSampleRate(const MpegHeader& header)
{
    // Sample-rate index 3 would read past the three base rates, so the validity test must come
    // first.
    if (!header.isValid())
        return 0;
    return baseSampleRates[header.sampleRateIndex] << versionRank(header);
}

int mpegSamplesPerFrame(const MpegHeader& header)
{
    if (header.layer == 1)
        return 384;
    return header.layer == 3 && header.version != MpegHeader::mpeg1 ? 576 : 1152;
}

int mpegPaddingBytes(const MpegHeader& header)
{
    return header.padding * (header.layer == 1 ? 4 : 1);
}

int mpegFrameLength(const MpegHeader& header)
{
    const int sampleRate = mpegSampleRate(header);
    // A zero rate stands for an invalid header and must leave here, before the divisions below.
    if (sampleRate == 0 || (header.version == MpegHeader::mpeg25 && header.layer != 3))
        return 0;
    const int bitrate = mpegBitrateKbps(header);
    // At 384 kbit/s and 44100 Hz the division gives 104 slots, so 416 bytes, or 420 with padding.
    if (header.layer == 1)
        return (bitrate * 12000 / sampleRate + header.padding) * 4;
    const int bytesPerKbps = header.layer == 3 && header.version != MpegHeader::mpeg1 ? 72000 : 144000;
    // MPEG 2 layer III at 64 kbit/s and 22050 Hz gives 64 * 72000 / 22050 = 208 bytes, or 209 with
    // padding. In free format the bit rate is 0 and only the padding remains.
    return bitrate * bytesPerKbps / sampleRate + header.padding;
}

int mpegSideInfoSize(const MpegHeader& header)
{
    const bool mono = header.channels() == 1;
    if (header.version == MpegHeader::mpeg1)
        return mono ? 17 : 32;
    return mono ? 9 : 17;
}
} // namespace quellor
