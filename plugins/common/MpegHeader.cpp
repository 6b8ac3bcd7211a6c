/*
 * Splits a 32-bit frame header into fields and derives from them what is needed to walk a stream
 * of frames. fromBits accepts any bit pattern and rejects nothing, so isValid decides whether the
 * fields may be used. The rate methods ask it themselves and give 0 on failure, and frameLength
 * inherits that through sampleRate. headerClass and the remaining size methods leave the check to
 * the caller.
 */
#include "plugins/common/MpegHeader.h"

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
    return header.version == MpegHeader::mpeg25 ? 0 : header.version - 1;
}
} // namespace

MpegHeader MpegHeader::fromBits(std::uint32_t bits)
{
    // Shifts the field down to bit 0 and masks it to its width. For example, 0xFFFB9064 yields
    // version 3, layer 3, bit-rate index 9 and sample-rate index 0: MPEG 1 layer III at 128 kbit/s
    // and 44100 Hz.
    const auto field = [bits](int lowBit, int width) { return int((bits >> lowBit) & ((1u << width) - 1)); };
    MpegHeader header;
    header.sync = field(21, 11);
    header.version = field(19, 2);
    header.layer = 4 - field(17, 2);
    header.protection = field(16, 1);
    header.bitrateIndex = field(12, 4);
    header.sampleRateIndex = field(10, 2);
    header.padding = field(9, 1);
    header.privateBit = field(8, 1);
    header.mode = field(6, 2);
    header.modeExtension = field(4, 2);
    header.copyright = field(3, 1);
    header.original = field(2, 1);
    header.emphasis = field(0, 2);
    return header;
}

bool MpegHeader::isValid() const
{
    // Bitrate index 0 (free format) is accepted.
    return sync == 0x7ff && version != 1 && layer != 4 && bitrateIndex != 15 && sampleRateIndex != 3 && emphasis != 2;
}

// The result serves as an index into tables of mpegHeaderClassCount entries, so the header must be
// valid: layer 4 with sample-rate index 3 could reach 120, past the end.
int MpegHeader::headerClass() const
{
    const int freeFormat = bitrateIndex != 0 ? 1 : 0;
    return (((versionRank(*this) * 3 + layer - 1) * 2 + freeFormat) * 3 + sampleRateIndex) * 2;
}

int MpegHeader::bitrateKbps() const
{
    // The validity test also keeps layer 4 out of the row choice, where it would be taken for
    // another layer.
    return isValid() ? bitrateRow(*this)[bitrateIndex] : 0;
}

int MpegHeader::sampleRate() const
{
    if (!isValid())
        return 0;
    return baseSampleRates[sampleRateIndex] << versionRank(*this);
}

int MpegHeader::samplesPerFrame() const
{
    if (layer == 1)
        return 384;
    // Layer III of MPEG 2 and 2.5 carries half the samples of an MPEG 1 frame, which is why
    // frameLength halves its factor for the same case.
    return layer == 3 && !isMpeg1() ? 576 : 1152;
}

int MpegHeader::paddingBytes() const
{
    return padding * (layer == 1 ? 4 : 1);
}

int MpegHeader::frameLength() const
{
    const int rate = sampleRate();
    if (rate == 0 || (version == mpeg25 && layer != 3))
        return 0;
    const int bitrate = bitrateKbps();
    if (layer == 1)
        return (bitrate * 12000 / rate + padding) * 4;
    const int bytesPerKbps = layer == 3 && !isMpeg1() ? 72000 : 144000;
    // Integer division drops the fraction: 128 * 144000 / 44100 is 417.96 and gives 417, and the
    // padding bit makes up the difference in some frames.
    return bitrate * bytesPerKbps / rate + padding;
}

int MpegHeader::sideInfoSize() const
{
    // Every mode other than single channel, joint stereo included, has the side information of two
    // channels.
    const bool mono = channels() == 1;
    if (isMpeg1())
        return mono ? 17 : 32;
    return mono ? 9 : 17;
}
} // namespace quellor
