/*
 * Renders the sine injector in 64-sample blocks and judges the tone by its peak and by counting
 * zero crossings in windows of the left channel. Adding to sounding input and bypass are checked
 * on single samples.
 */
#include "audioengine/processes/SineInjectorAudioProcess.h"
#include "audioengine/buffers/AudioProcessBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vexolin::audioengine;

namespace
{
// Renders `blocks` silent 64-sample blocks and returns the left channel.
std::vector<float> render(SineInjectorAudioProcess& sine, int blocks)
{
    AudioProcessBuffer block(2, 64);
    std::vector<float> left;
    for (int b = 0; b < blocks; ++b)
    {
        // The same buffer is input and output, so the flag must be set again each time; otherwise
        // the tone would be added to the block before.
        block.silent = true;
        block.validLength = 64;
        sine.process(block, block, nullptr, nullptr);
        EXPECT_FALSE(block.silent);
        EXPECT_EQ(block.channels[0][17], block.channels[1][17]);
        left.insert(left.end(), block.channels[0], block.channels[0] + 64);
    }
    return left;
}

// Counts steps from below zero to zero or above, one per period. A tone starting at exactly 0 adds
// none at its first sample.
int upwardZeroCrossings(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
    return crossings;
}
} // namespace

TEST(SineInjector, SteadyToneHasTheLevelsAmplitudeAndFrequency)
{
    SineInjectorAudioProcess sine("sine");
    sine.setSweep(441.0, 441.0, 1.0);
    const auto left = render(sine, 690); // one second and a bit
    const float peak = std::fabs(*std::max_element(left.begin(), left.end(), [](float a, float b) {
        return std::fabs(a) < std::fabs(b);
    }));
    // -12 dB is 10^(-12/20), about 0.2512.
    EXPECT_NEAR(peak, 0.2512f, 1e-3f);
    EXPECT_NEAR(upwardZeroCrossings(left, 0, 44100), 441, 1);
}

TEST(SineInjector, SweepRisesToTheEndFrequencyAndStartsAgain)
{
    SineInjectorAudioProcess sine("sine");
    sine.setSweep(440.0, 880.0, 1.0);
    const auto left = render(sine, 2 * 690);
    // 100 ms windows: the start of the sweep, its end, and the start of the next period.
    EXPECT_NEAR(upwardZeroCrossings(left, 0, 4410), 45, 3);
    // At a steady 880 Hz a window would hold 88 crossings, at 440 Hz 44, so the tolerance of 3
    // keeps both ends apart.
    EXPECT_NEAR(upwardZeroCrossings(left, 39690, 44100), 85, 3);
    // 44160 is 690 * 64, the first block boundary after one second.
    EXPECT_NEAR(upwardZeroCrossings(left, 44160, 48570), 45, 3);
}

TEST(SineInjector, AddsTheToneToSoundingInputAndCopiesWhenBypassed)
{
    SineInjectorAudioProcess sine("sine");
    AudioProcessBuffer in(2, 64);
    AudioProcessBuffer out(2, 64);
    std::fill_n(in.channels[0], 64, 0.5f);
    std::fill_n(in.channels[1], 64, 0.5f);
    in.validLength = 64;
    in.silent = false;
    sine.process(in, out, nullptr, nullptr);
    EXPECT_FLOAT_EQ(out.channels[0][0], 0.5f); // phase 0
    EXPECT_NE(out.channels[0][10], 0.5f);

    sine.setBypassed(true);
    sine.process(in, out, nullptr, nullptr);
    EXPECT_FLOAT_EQ(out.channels[0][10], 0.5f);
}
