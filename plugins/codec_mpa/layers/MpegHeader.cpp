#include "plugins/codec_mpa/layers/MpegHeader.h"

namespace vosk
{
namespace
{
// Kilobits per second by [MPEG-1 or not][layer - 1][bitrate index] (ISO/IEC 11172-3, 13818-3).
constexpr int bitrates[2][3][15] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}};

constexpr int mpeg1SampleRates[3] = {44100, 48000, 32000};
} // namespace

MpegHeader MpegHeader::fromBits(uint32_t bits)
{
    MpegHeader h;
    h.sync = bits >> 21;
    h.version = (bits >> 19) & 3;
    h.layer = 4 - ((bits >> 17) & 3);
    h.protection = (bits >> 16) & 1;
    h.bitrateIndex = (bits >> 12) & 15;
    h.sampleRateIndex = (bits >> 10) & 3;
    h.padding = (bits >> 9) & 1;
    h.privateBit = (bits >> 8) & 1;
    h.mode = (bits >> 6) & 3;
    h.modeExtension = (bits >> 4) & 3;
    h.copyright = (bits >> 3) & 1;
    h.original = (bits >> 2) & 1;
    h.emphasis = bits & 3;
    return h;
}

bool MpegHeader::isValid() const
{
    return sync == 2047 && version != 1 && layer != 4 && bitrateIndex != 15 && sampleRateIndex != 3
           && emphasis != 2;
}

int MpegHeader::sampleRate() const
{
    const int rate = mpeg1SampleRates[sampleRateIndex % 3];
    return version == 3 ? rate : version == 2 ? rate / 2 : rate / 4;
}

int MpegHeader::bitrate() const
{
    return bitrates[isMpeg1() ? 1 : 0][(layer - 1) % 3][bitrateIndex % 15];
}

int MpegHeader::samplesPerFrame() const
{
    if (layer == 1)
        return 384;
    return layer == 3 && !isMpeg1() ? 576 : 1152;
}

int MpegHeader::frameLength() const
{
    const int bitsPerSecond = bitrate() * 1000;
    if (layer == 1)
        return (12 * bitsPerSecond / sampleRate() + static_cast<int>(padding)) * 4;
    return samplesPerFrame() / 8 * bitsPerSecond / sampleRate() + static_cast<int>(padding);
}
} // namespace vosk
