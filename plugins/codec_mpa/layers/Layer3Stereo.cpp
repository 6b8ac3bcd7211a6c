/*
 * Turns a joint-stereo granule into left and right in place, working on the spectrum of both
 * channels after they have been requantised. Without intensity stereo, mid/side covers the lines
 * up to the higher non-zero limit. With it, the right channel's last non-zero data splits the
 * spectrum: bands below are mid/side or plain, and bands above are rebuilt from the left channel
 * using the right channel's scale factors as positions. The block type of the right channel
 * decides whether that split is found over long bands or per short window.
 */
#include "plugins/codec_mpa/layers/Layer3Private.h"

#include <algorithm>
#include <numbers>

namespace vosk
{
void Layer3Private::processStereo(int granule)
{
    if (header.mode != 1)
        return;
    const bool midSide = (header.modeExtension & 2) != 0;
    int& leftLimit = nonZeroLimit[granule][0];
    int& rightLimit = nonZeroLimit[granule][1];
    // Above the higher limit both channels are zero, so mixing there would change nothing.
    const int top = std::max(leftLimit, rightLimit);
    if ((header.modeExtension & 1) == 0)
    {
        if (midSide)
            applyMidSide(granule, 0, top);
    }
    else
    {
        const GranuleChannelInfo& right = side.granules[granule][1];
        if (right.blockType != 2)
            stereoLongBands(granule, 22, midSide);
        else if (!right.mixedBlock)
            stereoShortBands(granule, 0, midSide);
        else if (stereoShortBands(granule, 3, midSide) > 3)
        {
            // The right channel has data in the short part: the long part is below every intensity band.
            if (midSide)
                applyMidSide(granule, 0, bandBoundaries[bandTableIndex()].shortBands[3] * 3);
        }
        else
            stereoLongBands(granule, header.isMpeg1() ? 8 : 6, midSide);
    }
    // Intensity may have filled right-channel lines up to the end, so the old limits no longer
    // hold. This must come last, because stereoLongBands still needs the decoded right limit.
    leftLimit = rightLimit = header.modeExtension & 1 ? 576 : top;
}

void Layer3Private::stereoLongBands(int granule, int endBand, bool midSide)
{
    const BandBoundaries& bands = bandBoundaries[bandTableIndex()];
    const ScaleFactors& sf = scaleFactors[granule][1];
    const int rightLimit = nonZeroLimit[granule][1];
    int firstIntensity = 0;
    while (firstIntensity < endBand && bands.longBands[firstIntensity] < rightLimit)
        ++firstIntensity;
    if (midSide)
        applyMidSide(granule, 0, bands.longBands[firstIntensity]);
    for (int band = firstIntensity; band < endBand; ++band)
    {
        // The last band has no scale factor of its own and takes its neighbour's position.
        const int source = std::min(band, 20);
        stereoBand(granule, bands.longBands[band], bands.longBands[band + 1], sf.longBands[source],
                   sf.longLimit[source], midSide);
    }
}

// Returns the highest first intensity band among the three windows. A result equal to firstBand
// means that the right channel is empty throughout the short part, so a mixed block's long part
// may hold intensity bands too.
int Layer3Private::stereoShortBands(int granule, int firstBand, bool midSide)
{
    const BandBoundaries& bands = bandBoundaries[bandTableIndex()];
    const ScaleFactors& sf = scaleFactors[granule][1];
    const float* right = spectrum[granule][1];
    int highest = firstBand;
    for (int w = 0; w < 3; ++w)
    {
        // Each window has its own split. The scan runs down from the top and stops once
        // firstIntensity moves, as band + 1 is always above firstBand. It must finish before this
        // window's bands are processed, since stereoBand writes to the right channel.
        int firstIntensity = firstBand;
        for (int band = 12; band >= firstBand && firstIntensity == firstBand; --band)
        {
            const int width = bands.shortBands[band + 1] - bands.shortBands[band];
            // A band stores its windows one after another: in the first table, band 3 is 4 lines
            // wide and window 2 starts at 36 + 2 * 4 = 44.
            const int from = 3 * bands.shortBands[band] + w * width;
            if (std::any_of(right + from, right + from + width, [](float v) { return v != 0.0f; }))
                firstIntensity = band + 1;
        }
        highest = std::max(highest, firstIntensity);
        for (int band = firstBand; band < 13; ++band)
        {
            const int width = bands.shortBands[band + 1] - bands.shortBands[band];
            const int from = 3 * bands.shortBands[band] + w * width;
            // The top band has no scale factor of its own. It takes band 11's position in every window,
            // whether or not the right channel has data there, as the reference decoders have it.
            if (band < firstIntensity && band != 12)
            {
                if (midSide)
                    applyMidSide(granule, from, from + width);
                continue;
            }
            const int source = std::min(band, 11);
            stereoBand(granule, from, from + width, sf.shortBands[source][w], sf.shortLimit[source], midSide);
        }
    }
    return highest;
}

void Layer3Private::stereoBand(int granule, int from, int to, int position, int limit, bool midSide)
{
    // An illegal position means the band is not intensity coded, so it falls back to mid/side or
    // stays as it is.
    const bool legal = header.isMpeg1() ? position < 7 : position != limit;
    if (!legal)
    {
        if (midSide)
            applyMidSide(granule, from, to);
        return;
    }
    float leftFactor;
    float rightFactor;
    if (header.isMpeg1())
    {
        // Position 0 sends everything to the right, 3 gives each side half, and 6 sends everything
        // to the left.
        rightFactor = layer3Constants.intensityRatio[position];
        leftFactor = 1.0f - rightFactor;
    }
    else
    {
        const auto& factors = layer3Constants.intensityFactor[side.granules[granule][1].scaleFactorCompress & 1];
        // Odd positions weaken the left channel, even ones the right, and 0 leaves both at full
        // level. Position 3 uses factors[2] on the left, which is 2^(-1/2) in set 0.
        leftFactor = position % 2 == 1 ? factors[(position + 1) / 2] : 1.0f;
        rightFactor = position % 2 == 0 ? factors[position / 2] : 1.0f;
    }
    float* left = spectrum[granule][0];
    float* right = spectrum[granule][1];
    // The right channel is empty here except in the top short band, where the source is the middle
    // plus side, as the reference decoders take it.
    for (int i = from; i < to; ++i)
    {
        const float value = midSide ? left[i] + right[i] : left[i];
        left[i] = value * leftFactor;
        right[i] = value * rightFactor;
    }
}

void Layer3Private::applyMidSide(int granule, int from, int to)
{
    // Scaling by 1/sqrt(2) keeps the total energy of the pair: a middle of 1 with a side of 0
    // gives about 0.707 in both channels.
    constexpr float scale = static_cast<float>(std::numbers::sqrt2 / 2);
    float* left = spectrum[granule][0];
    float* right = spectrum[granule][1];
    for (int i = from; i < to; ++i)
    {
        // Both inputs are copied first because the left result overwrites the middle value.
        const float middle = left[i];
        const float sideValue = right[i];
        left[i] = (middle + sideValue) * scale;
        right[i] = (middle - sideValue) * scale;
    }
}
} // namespace vosk
