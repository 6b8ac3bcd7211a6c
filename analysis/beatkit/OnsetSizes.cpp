/*
 * Derives the detector's window lengths from the sample rate, so that they span about the same
 * time at different rates while the hop stays fixed.
 */
#include "analysis/beatkit/OnsetSizes.h"

#include <cstdint>

OnsetSizes OnsetSizes::forSampleRate(int sampleRate, int statisticsMs)
{
    OnsetSizes sizes{};
    sizes.frameSize = sampleRate <= 48000 ? 2048 : 4096;
    sizes.bins = sizes.frameSize / 2;
    sizes.hop = 256;
    // The divisor is 1000 ms times the hop of 256, which turns milliseconds into frames: 96 ms at
    // 44100 Hz gives 16.
    sizes.smoothingTaps = sampleRate * 96 / 256000;
    sizes.thresholdLength = sampleRate * 384 / 256000 + 1;
    sizes.delay = sizes.thresholdLength / 2;
    sizes.refractoryLength = sampleRate * 120 / 256000;
    sizes.levelWindow = sampleRate * 50 / 256000;
    sizes.mergeDistance = sampleRate * 50 / 1000;
    // 64-bit, because a long interval times the rate can exceed an int. Negative values also
    // select the default.
    const std::int64_t intervalMs = statisticsMs > 0 ? statisticsMs : 6000;
    sizes.statisticsInterval = static_cast<int>(intervalMs * sampleRate / 1000);
    constexpr int kickBandHz = 200;
    // At 44100 Hz, 200 * 2048 / 44100 truncates to bin 9, about 194 Hz.
    sizes.kickBandTop = static_cast<int>(std::int64_t{kickBandHz} * sizes.frameSize / sampleRate);
    return sizes;
}
