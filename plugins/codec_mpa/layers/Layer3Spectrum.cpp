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
int withSign(Layer3BitStream& bits, int magnitude)
{
    return magnitude != 0 && bits.read(1) ? -magnitude : magnitude;
}

// 2^(exponent / 4).
float quarterPower(int exponent)
{
    return std::ldexp(layer3Constants.quarterPowers[exponent & 3], exponent >> 2);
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
    int* out = values[granule][channel];

    const int bigEnd = static_cast<int>(info.bigValues) * 2;
    int regionEnd[3];
    if (info.windowSwitching)
    {
        regionEnd[0] = info.blockType == 2 && !info.mixedBlock ? 3 * bands.shortBands[3] : bands.longBands[8];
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

    int i = 0;
    for (int region = 0; region < 3; ++region)
    {
        const unsigned tableNumber = info.tableSelect[region];
        const HuffmanTable& table = bigValueTable(tableNumber);
        for (; i < regionEnd[region]; i += 2)
        {
            if (tableNumber == 0)
            {
                out[i] = out[i + 1] = 0;
                continue;
            }
            if (!table.lookup)
            {
                std::printf("Illegal Huff code in data. bleft = %d, point = %d. tab = %u.\n",
                            static_cast<int>(endBit) - static_cast<int>(mainData.bitPosition()), 0, tableNumber);
                out[i] = out[i + 1] = 0;
                continue;
            }
            const unsigned pair = decodeHuffman(mainData, table);
            int x = static_cast<int>(pair >> 4);
            int y = static_cast<int>(pair & 15);
            if (x == 15 && table.linbits)
                x += static_cast<int>(mainData.read(table.linbits));
            out[i] = withSign(mainData, x);
            if (y == 15 && table.linbits)
                y += static_cast<int>(mainData.read(table.linbits));
            out[i + 1] = withSign(mainData, y);
        }
    }

    const HuffmanTable& quadTable = count1Table(info.count1Table);
    while (i <= 572 && mainData.bitPosition() < endBit)
    {
        const unsigned quad = decodeHuffman(mainData, quadTable);
        for (int k = 0; k < 4; ++k)
            out[i + k] = withSign(mainData, (quad >> (3 - k)) & 1);
        // A quadruple that runs past the channel's bits is padding, not data.
        if (mainData.bitPosition() > endBit)
        {
            std::fill(out + i, out + i + 4, 0);
            break;
        }
        i += 4;
    }
    std::fill(out + i, out + 576, 0);
    while (i > 0 && out[i - 1] == 0)
        --i;
    nonZeroLimit[granule][channel] = i;
}

void Layer3Private::requantise(int granule, int channel)
{
    const GranuleChannelInfo& info = side.granules[granule][channel];
    const ScaleFactors& sf = scaleFactors[granule][channel];
    const BandBoundaries& bands = bandBoundaries[bandTableIndex()];
    const int* in = values[granule][channel];
    float* out = spectrum[granule][channel];
    const int limit = nonZeroLimit[granule][channel];
    const int gain = static_cast<int>(info.globalGain) - 210;
    const int multiplier = info.scaleFactorScale ? 4 : 2;

    const float* power = powerTable.data();
    const auto scaleRange = [&](int from, int to, float factor) {
        for (int i = from; i < to; ++i)
        {
            const int magnitude = std::min(std::abs(in[i]), 8206);
            out[i] = power[magnitude] * (in[i] < 0 ? -factor : factor);
        }
    };

    std::memset(out + limit, 0, sizeof(float) * static_cast<size_t>(576 - limit));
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
