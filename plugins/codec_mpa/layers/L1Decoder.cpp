#include "plugins/codec_mpa/layers/L1Decoder.h"

#include "plugins/codec_mpa/layers/Layer12Tables.h"

#include <algorithm>
#include <vector>

namespace vosk
{
namespace
{
// The standard's 2^nb / (2^nb - 1) * (s + 2^(1 - nb)), s being the nb-bit sample read as a fraction
// with its most significant bit inverted.
float requantise(unsigned sample, int nb)
{
    const float half = static_cast<float>(1 << (nb - 1));
    const float fraction = (static_cast<float>(sample) - half) / half;
    const float full = 2.0f * half;
    return full / (full - 1.0f) * (fraction + 1.0f / half);
}

// Allocation 15 is forbidden; its 16-bit samples are requantised one by one rather than tabled.
constexpr int largestTabledBits = 15;

// Every sample of every allowed width requantised beforehand, so that decoding divides nowhere:
// the 2^nb values of width nb start at 2^nb - 4.
struct RequantisedLevels
{
    RequantisedLevels() : values((std::size_t(1) << (largestTabledBits + 1)) - 4)
    {
        for (int nb = 2; nb <= largestTabledBits; ++nb)
            for (unsigned sample = 0; sample < (1u << nb); ++sample)
                values[(std::size_t(1) << nb) - 4 + sample] = requantise(sample, nb);
    }
    // The levels of width nb, null when it has no table.
    const float* of(int nb) const { return nb <= largestTabledBits ? values.data() + (1 << nb) - 4 : nullptr; }

    std::vector<float> values;
};

// Built by the first layer I frame, not as the module loads: 256 KB that a process decoding other
// layers would fill for nothing at start-up.
const RequantisedLevels& requantisedLevels()
{
    static const RequantisedLevels levels;
    return levels;
}

float requantised(const float* levels, unsigned sample, int nb)
{
    return levels != nullptr ? levels[sample] : requantise(sample, nb);
}
} // namespace

int L1Decoder::decodeFrame(MpegBitReader* bits, const quellor::MpegHeader* header, float* out, int* count)
{
    if (!startFrame(*header, count))
        return 1;
    const int channels = header->channels();
    const int bound = jointStereoBound(*header, 32);

    int allocation[2][32] = {};
    for (int sb = 0; sb < 32; ++sb)
        for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
            allocation[ch][sb] = static_cast<int>(bits->read(4));
    for (int sb = bound; sb < 32; ++sb)
        allocation[1][sb] = allocation[0][sb];

    float scale[2][32] = {};
    const float* levels[2][32] = {};
    const RequantisedLevels& tables = requantisedLevels();
    for (int sb = 0; sb < 32; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (allocation[ch][sb] != 0)
            {
                scale[ch][sb] = layer12ScaleFactors[bits->read(6)];
                levels[ch][sb] = tables.of(allocation[ch][sb] + 1);
            }

    // Subbands without allocation stay 0 in every batch.
    SubbandLanes lanes{};
    const int batch = 8 / channels;
    for (int first = 0; first < 12; first += batch)
    {
        const int slots = std::min(batch, 12 - first);
        for (int slot = 0; slot < slots; ++slot)
            for (int sb = 0; sb < 32; ++sb)
            {
                float* row = lanes.rows[sb] + slot * channels;
                const int shared = sb < bound ? 0 : 1;
                for (int ch = 0; ch < (shared ? 1 : channels); ++ch)
                {
                    const int nb = allocation[ch][sb] + 1;
                    if (nb == 1)
                        continue;
                    const float value = requantised(levels[ch][sb], bits->read(nb), nb);
                    row[ch] = value * scale[ch][sb];
                    if (shared && channels == 2)
                        row[1] = value * scale[1][sb];
                }
            }
        synthesize(lanes, slots, channels, out + first * 32 * channels);
    }
    *count = 384 * channels;
    return 0;
}
} // namespace vosk
