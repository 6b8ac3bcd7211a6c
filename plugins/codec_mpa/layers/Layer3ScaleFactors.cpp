/*
 * Reads one channel's scale factors from the main-data stream into scaleFactors, where requantise
 * uses them as band gains and the stereo step uses the right channel's as intensity positions. The
 * side information must be parsed first: scaleFactorCompress gives the field widths and blockType
 * the layout. readMainData picks the reader by header version and then checks the bit position
 * reached, so a wrong field count here also misplaces the Huffman data that follows.
 */
#include "plugins/codec_mpa/layers/Layer3Private.h"

#include <algorithm>

namespace vosk
{
namespace
{
// MPEG-1 scale factors never mark an intensity position illegal by their width: 7 does.
constexpr int mpeg1IllegalPosition = 7;

int read(Layer3BitStream& bits, int width)
{
    return static_cast<int>(bits.read(width));
}
} // namespace

// Granule 0 must be read before granule 1, which may copy from it. With scaleFactorCompress 15 the
// widths are 4 and 3 bits, so a long block without reuse takes 11 * 4 + 10 * 3 = 74 bits.
void Layer3Private::readScaleFactorsMpeg1(int granule, int channel)
{
    const GranuleChannelInfo& info = side.granules[granule][channel];
    ScaleFactors& sf = scaleFactors[granule][channel];
    const int slen1 = scaleFactorLengths[0][info.scaleFactorCompress & 15];
    const int slen2 = scaleFactorLengths[1][info.scaleFactorCompress & 15];
    std::fill(std::begin(sf.longLimit), std::end(sf.longLimit), mpeg1IllegalPosition);
    std::fill(std::begin(sf.shortLimit), std::end(sf.shortLimit), mpeg1IllegalPosition);

    if (info.blockType == 2)
    {
        int band = 0;
        if (info.mixedBlock)
        {
            for (int b = 0; b < 8; ++b)
                sf.longBands[b] = read(mainData, slen1);
            band = 3;
        }
        for (; band < 12; ++band)
            for (int& value : sf.shortBands[band])
                value = read(mainData, band < 6 ? slen1 : slen2);
        // Band 12 has no transmitted factor, yet requantise visits it; zero leaves it with the
        // global and subblock gains alone.
        std::fill(std::begin(sf.shortBands[12]), std::end(sf.shortBands[12]), 0);
        return;
    }
    constexpr int groupStart[5] = {0, 6, 11, 16, 21};
    for (int group = 0; group < 4; ++group)
    {
        // A reused group takes no bits from the stream.
        const bool reuse = granule == 1 && side.scaleFactorSelection[channel][group];
        for (int b = groupStart[group]; b < groupStart[group + 1]; ++b)
            sf.longBands[b] = reuse ? scaleFactors[0][channel].longBands[b] : read(mainData, group < 2 ? slen1 : slen2);
    }
    sf.longBands[21] = 0;
}

void Layer3Private::readScaleFactorsMpeg2(int channel)
{
    GranuleChannelInfo& info = side.granules[0][channel];
    ScaleFactors& sf = scaleFactors[0][channel];
    // The value packs the widths as digits and its range picks the partition table. For example,
    // 250 gives 250 >> 4 = 15, so widths 3 and 0, then 10 >> 2 = 2 and 250 % 4 = 2.
    const unsigned compress = info.scaleFactorCompress;
    int lengths[4] = {};
    int table = 0;
    if (header.mode == 1 && (header.modeExtension & 1) && channel == 1)
    {
        // The intensity-stereo variant of ISO/IEC 13818-3 for the right channel.
        const unsigned c = compress >> 1;
        // The bit shifted out is no width: stereoBand uses it to choose the intensity step.
        if (c < 180)
            lengths[0] = c / 36, lengths[1] = (c % 36) / 6, lengths[2] = c % 6, table = 3;
        else if (c < 244)
            lengths[0] = ((c - 180) % 64) >> 4, lengths[1] = ((c - 180) % 16) >> 2, lengths[2] = (c - 180) % 4, table = 4;
        else
            lengths[0] = (c - 244) / 3, lengths[1] = (c - 244) % 3, table = 5;
        info.preflag = 0;
    }
    else if (compress < 400)
        lengths[0] = (compress >> 4) / 5, lengths[1] = (compress >> 4) % 5, lengths[2] = (compress % 16) >> 2,
        lengths[3] = compress % 4, table = 0, info.preflag = 0;
    else if (compress < 500)
        lengths[0] = ((compress - 400) >> 2) / 5, lengths[1] = ((compress - 400) >> 2) % 5,
        lengths[2] = (compress - 400) % 4, table = 1, info.preflag = 0;
    else
        lengths[0] = (compress - 500) / 3, lengths[1] = (compress - 500) % 3, table = 2, info.preflag = 1;

    const int kind = info.blockType == 2 ? (info.mixedBlock ? 2 : 1) : 0;
    int flat[39] = {};
    int limits[39] = {};
    int n = 0;
    for (int part = 0; part < 4; ++part)
        for (int i = 0; i < scaleFactorPartitions[table][kind][part]; ++i, ++n)
        {
            flat[n] = read(mainData, lengths[part]);
            // All ones marks an illegal intensity position: 3 bits give 7, and width 0 gives 0.
            limits[n] = (1 << lengths[part]) - 1;
        }

    int next = 0;
    const int longCount = kind == 0 ? 21 : kind == 2 ? 6 : 0;
    for (; next < longCount; ++next)
    {
        sf.longBands[next] = flat[next];
        sf.longLimit[next] = limits[next];
    }
    sf.longBands[21] = 0;
    sf.longLimit[21] = sf.longLimit[20];
    if (kind == 0)
        return;
    for (int band = kind == 2 ? 3 : 0; band < 12; ++band)
    {
        for (int& value : sf.shortBands[band])
            value = flat[next++];
        // Partitions never split a band's three windows, so the last window's limit holds for the
        // other two.
        sf.shortLimit[band] = limits[next - 1];
    }
    std::fill(std::begin(sf.shortBands[12]), std::end(sf.shortBands[12]), 0);
    sf.shortLimit[12] = sf.shortLimit[11];
}
} // namespace vosk
