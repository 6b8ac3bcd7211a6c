#include "plugins/codec_mpa/layers/Layer3Private.h"

#include "plugins/codec_mpa/layers/Layer3Huffman.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vosk
{
namespace
{
// Takes `count` bits at `used` from a stream window.
unsigned take(uint64_t window, int& used, int count)
{
    const unsigned value = count == 0 ? 0u : static_cast<unsigned>((window << used) >> (64 - count));
    used += count;
    return value;
}

// The magnitude raised to the power 4/3, with its sign bit taken from the window when it is not zero.
// Signs are random: a branch on them would mispredict half the time, so the bit goes into the float.
float withSign(uint64_t window, int& used, const float* power, int magnitude)
{
    const unsigned present = magnitude != 0 ? 1u : 0u;
    const auto sign = static_cast<uint32_t>((window << used) >> 63) & present;
    used += static_cast<int>(present);
    uint32_t bits;
    std::memcpy(&bits, &power[std::min(magnitude, 8206)], sizeof bits);
    bits ^= sign << 31;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 2^(exponent / 4). The table's value lies in [1, 2), so its product with a power of two of the normal
// range is exact, as ldexp's result is; the power is built from its bits rather than by a library call.
float quarterPower(int exponent)
{
    const float fraction = layer3Constants.quarterPowers[exponent & 3];
    const int power = exponent >> 2;
    if (power < -126 || power > 127)
        return std::ldexp(fraction, power);
    const auto bits = static_cast<uint32_t>(power + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return fraction * scale;
}
} // namespace

bool Layer3Private::readMainData(int granule, int channel)
{
    const GranuleChannelInfo& info = side.granules[granule][channel];
    const size_t start = mainData.bitPosition();
    const size_t end = start + info.part23Length;
    if (header.isMpeg1())
        readScaleFactorsMpeg1(granule, channel);
    else
        readScaleFactorsMpeg2(channel);
    if (mainData.bitPosition() > end)
        return false;
    decodeSpectrum(granule, channel, end);
    mainData.seek(end);
    return true;
}

void Layer3Private::decodeSpectrum(int granule, int channel, size_t endBit)
{
    const GranuleChannelInfo& info = side.granules[granule][channel];
    const BandBoundaries& bands = bandBoundaries[bandTableIndex()];
    float* out = spectrum[granule][channel];
    const float* power = powerTable.data();

    const int bigEnd = static_cast<int>(info.bigValues) * 2;
    int regionEnd[3];
    if (info.windowSwitching)
    {
        // Short blocks end region 0 at short band 3, mixed ones too (at the MPEG-2 rates that is
        // below long band 8); MPEG 2.5 mixed blocks end it at long band 8.
        const bool shortRegion =
            info.blockType == 2 && (!info.mixedBlock || header.version != quellor::MpegHeader::mpeg25);
        regionEnd[0] = shortRegion ? 3 * bands.shortBands[3] : bands.longBands[8];
        regionEnd[1] = 576;
    }
    else
    {
        regionEnd[0] = bands.longBands[std::min<unsigned>(info.region0Count + 1, 22)];
        regionEnd[1] = bands.longBands[std::min<unsigned>(info.region0Count + info.region1Count + 2, 22)];
    }
    regionEnd[0] = std::min(regionEnd[0], bigEnd);
    regionEnd[1] = std::min(std::max(regionEnd[1], regionEnd[0]), bigEnd);
    regionEnd[2] = bigEnd;

    // A local copy keeps the bit position in a register through the loops.
    Layer3BitStream bits = mainData;
    int i = 0;
    for (int region = 0; region < 3; ++region)
    {
        const unsigned tableNumber = info.tableSelect[region];
        const HuffmanTable& table = bigValueTable(tableNumber);
        for (; i < regionEnd[region]; i += 2)
        {
            if (tableNumber == 0)
            {
                out[i] = out[i + 1] = 0.0f;
                continue;
            }
            if (!table.lookup)
            {
                std::printf("Illegal Huff code in data. bleft = %d, point = %d. tab = %u.\n",
                            static_cast<int>(endBit) - static_cast<int>(bits.bitPosition()), 0, tableNumber);
                out[i] = out[i + 1] = 0.0f;
                continue;
            }
            // A code, two escapes and two signs take at most 47 bits: one window holds them all.
            const uint64_t window = bits.window();
            int used = 0;
            const unsigned pair = decodeHuffman(window, table, used);
            int x = static_cast<int>(pair >> 4);
            int y = static_cast<int>(pair & 15);
            if (x == 15)
                x += static_cast<int>(take(window, used, table.linbits));
            out[i] = withSign(window, used, power, x);
            if (y == 15)
                y += static_cast<int>(take(window, used, table.linbits));
            out[i + 1] = withSign(window, used, power, y);
            bits.skip(used);
        }
    }

    const HuffmanTable& quadTable = count1Table(info.count1Table);
    while (i <= 572 && bits.bitPosition() < endBit)
    {
        const uint64_t window = bits.window();
        int used = 0;
        const unsigned quad = decodeHuffman(window, quadTable, used);
        for (int k = 0; k < 4; ++k)
            out[i + k] = withSign(window, used, power, (quad >> (3 - k)) & 1);
        bits.skip(used);
        // A quadruple that runs past the channel's bits is padding, not data.
        if (bits.bitPosition() > endBit)
        {
            std::fill(out + i, out + i + 4, 0.0f);
            break;
        }
        i += 4;
    }
    std::fill(out + i, out + 576, 0.0f);
    while (i > 0 && out[i - 1] == 0.0f)
        --i;
    nonZeroLimit[granule][channel] = i;
}

// The spectrum holds the magnitudes to the power 4/3 already; this applies each band's gain.
void Layer3Private::requantise(int granule, int channel)
{
    const GranuleChannelInfo& info = side.granules[granule][channel];
    const ScaleFactors& sf = scaleFactors[granule][channel];
    const BandBoundaries& bands = bandBoundaries[bandTableIndex()];
    float* lines = spectrum[granule][channel];
    const int limit = nonZeroLimit[granule][channel];
    const int gain = static_cast<int>(info.globalGain) - 210;
    const int multiplier = info.scaleFactorScale ? 4 : 2;
    const auto scaleRange = [lines](int from, int to, float factor) {
        for (int i = from; i < to; ++i)
            lines[i] *= factor;
    };

    int longBandsUsed = 22;
    int firstShortBand = 13;
    if (info.blockType == 2)
    {
        longBandsUsed = info.mixedBlock ? (header.isMpeg1() ? 8 : 6) : 0;
        firstShortBand = info.mixedBlock ? 3 : 0;
    }
    for (int band = 0; band < longBandsUsed && bands.longBands[band] < limit; ++band)
    {
        const int shift = sf.longBands[band] + (info.preflag ? preEmphasis[band] : 0);
        scaleRange(bands.longBands[band], std::min<int>(bands.longBands[band + 1], limit),
                   quarterPower(gain - multiplier * shift));
    }
    for (int band = firstShortBand; band < 13 && 3 * bands.shortBands[band] < limit; ++band)
    {
        const int width = bands.shortBands[band + 1] - bands.shortBands[band];
        for (int w = 0; w < 3; ++w)
        {
            const int from = 3 * bands.shortBands[band] + w * width;
            const int exponent = gain - 8 * static_cast<int>(info.subblockGain[w]) - multiplier * sf.shortBands[band][w];
            scaleRange(from, std::min(from + width, limit), quarterPower(exponent));
        }
    }
}
} // namespace vosk
