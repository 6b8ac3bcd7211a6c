/*
 * Turns one granule and channel of spectral lines into 32 subbands of 18 time samples. Short-block
 * lines are reordered, long ones antialiased, and the IMDCT adds the tail that the granule before
 * left in overlap; subbands known to be zero skip the transform. Because overlap carries over,
 * each channel's granules must pass through once and in stream order.
 */
#include "plugins/codec_mpa/layers/Layer3Private.h"

#include "plugins/codec_mpa/layers/Layer3Imdct.h"

#include <algorithm>
#include <cstring>

namespace vosk
{
namespace
{
// Short-block lines come window by window within each band; the IMDCT wants them interleaved.
void reorderShortBlocks(float* lines, const BandBoundaries& bands, int firstBand, int limit)
{
    float reordered[576];
    for (int band = firstBand; band < 13 && 3 * bands.shortBands[band] < limit; ++band)
    {
        const int start = 3 * bands.shortBands[band];
        const int width = bands.shortBands[band + 1] - bands.shortBands[band];
        for (int w = 0; w < 3; ++w)
            for (int j = 0; j < width; ++j)
                reordered[start + 3 * j + w] = lines[start + w * width + j];
        std::memcpy(lines + start, reordered + start, sizeof(float) * static_cast<size_t>(3 * width));
    }
}

void antialias(float* lines, int boundaries)
{
    const auto& scale = layer3Constants.antialiasScale;
    const auto& rotate = layer3Constants.antialiasRotate;
    for (int sb = 1; sb <= boundaries; ++sb)
    {
        float* edge = lines + 18 * sb;
        for (int i = 0; i < 8; ++i)
        {
            // Both old values are saved first, since each result needs the two of them.
            const float below = edge[-1 - i];
            const float above = edge[i];
            edge[-1 - i] = below * scale[i] - above * rotate[i];
            edge[i] = above * scale[i] + below * rotate[i];
        }
    }
}
} // namespace

void Layer3Private::hybridSynthesis(int granule, int channel)
{
    const GranuleChannelInfo& info = side.granules[granule][channel];
    const BandBoundaries& bands = bandBoundaries[bandTableIndex()];
    float* lines = spectrum[granule][channel];
    float* carried = overlap[channel];
    float* out = subbandSamples[channel];
    int limit = nonZeroLimit[granule][channel];

    const bool shortBlocks = info.blockType == 2;
    if (shortBlocks)
    {
        const int firstBand = info.mixedBlock ? 3 : 0;
        // Reordering stays within a band: the limit moves up to the end of its band.
        int band = firstBand;
        while (band < 13 && 3 * bands.shortBands[band + 1] < limit)
            ++band;
        // A value may move to its band's end: with tripled boundaries at 12 and 24, a limit of 13
        // becomes 24.
        limit = std::max(limit, band < 13 ? 3 * bands.shortBands[band + 1] : 576);
        reorderShortBlocks(lines, bands, firstBand, limit);
    }
    int subbands = std::min((limit + 17) / 18, 32);
    if (!shortBlocks || info.mixedBlock)
    {
        // Antialiasing spills into the subband above the last non-zero one, hence the extra
        // subband counted below; mixed blocks smooth only the boundary between subbands 0 and 1.
        const int boundaries = shortBlocks ? std::min(subbands, 1) : std::min(subbands, 31);
        antialias(lines, boundaries);
        subbands = std::max(subbands, std::min(boundaries + 1, 32));
    }

    const auto& windows = layer3Constants.windows;
    const int firstShort = !shortBlocks ? 32 : info.mixedBlock ? 2 : 0;
    imdctSubbands(lines, subbands, firstShort, {windows[shortBlocks ? 0 : info.blockType].data(), windows[2].data()},
                  carried, out);
    // Zero input transforms to zero, so these subbands output just the carried tail and leave
    // nothing for the next granule.
    for (int i = 18 * subbands; i < 576; ++i)
    {
        out[i] = carried[i];
        carried[i] = 0.0f;
    }
    for (int sb = 1; sb < 32; sb += 2)
        for (int i = 1; i < 18; i += 2)
            out[18 * sb + i] = -out[18 * sb + i];
}
} // namespace vosk
