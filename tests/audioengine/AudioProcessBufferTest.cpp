/*
 * Checks the sample buffer that audio processes hand to one another: its memory layout, its silent
 * flag, and the operations that copy, add, ramp and crossfade blocks. The flag matters more than
 * the samples: a silent buffer may still hold old values, and the operations then skip the samples
 * or overwrite them instead of mixing. Timing fields travel along with copies and sums. Most
 * expected values come from constant blocks, so a sample shows directly which gain was applied.
 */
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "foundation/allocation/AllocationHeader.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace vexolin::audioengine;
using vexolin::audioengine::testing::fillBlock;

TEST(AudioProcessBuffer, OwnedArrayIsOneAllocationWithGuardWordsAroundTheSamples)
{
    AudioProcessBuffer buffer(2, 64);
    for (int c = 0; c < 2; ++c)
    {
        // Steps back from the first sample to the start of the allocation. Sample i is then
        // words[2 + i], the last of 64 is words[65], and two words follow it, which makes 2 + 64 +
        // 2 = 68.
        const auto* words = reinterpret_cast<const std::uint32_t*>(buffer.channels[c]) - 2;
        EXPECT_EQ(allocation::requestedSize(words), 68 * sizeof(std::uint32_t));
        EXPECT_EQ(words[0], 64u);
        EXPECT_EQ(words[1], 0xDEADBEEFu);
        EXPECT_EQ(words[66], 0xCAFEBABEu);
        EXPECT_EQ(words[67], 0u);
    }
}

// Silent and zeroed are different states: clear() writes zeros and also drops the flag, so the
// block counts as sound from then on.
TEST(AudioProcessBuffer, NewBufferIsSilentAndClearMakesItZeroedSound)
{
    AudioProcessBuffer buffer(2, 64);
    EXPECT_EQ(buffer.validLength, 0);
    EXPECT_TRUE(buffer.silent);
    buffer.clear();
    EXPECT_FALSE(buffer.silent);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(buffer.channels[c][i], 0.0f);
}

// Only the flag and the timing come over from a silent source. The valid length stays at the
// target's 32, although the source's own is 0.
TEST(AudioProcessBuffer, CopyFromSilentSourceKeepsSamplesButTakesSilenceAndTiming)
{
    AudioProcessBuffer source(2, 64);
    source.position = 1234.0;
    source.rate = -1.0;
    source.glide = true;
    AudioProcessBuffer target(2, 64);
    fillBlock(target, 0.5f, 32);

    target.copyFrom(source);

    EXPECT_TRUE(target.silent);
    EXPECT_EQ(target.validLength, 32);
    EXPECT_EQ(target.channels[1][31], 0.5f);
    EXPECT_EQ(target.position, 1234.0);
    EXPECT_EQ(target.rate, -1.0);
    EXPECT_TRUE(target.glide);
}

TEST(AudioProcessBuffer, AddFromSumsSourcesAndTakesTheLastTiming)
{
    AudioProcessBuffer sum(2, 64);
    AudioProcessBuffer sources[3];
    for (int k = 0; k < 3; ++k)
    {
        sources[k].setSize(2, 64);
        fillBlock(sources[k], static_cast<float>(k + 1), 64);
        sources[k].position = 100.0 * k;
        // The first add goes into a still silent buffer and the later ones into sound, giving 1 +
        // 2 + 3 = 6. The position ends at that of the last source, 100 * 2.
        sum.addFrom(sources[k]);
    }
    EXPECT_FALSE(sum.silent);
    EXPECT_EQ(sum.validLength, 64);
    EXPECT_EQ(sum.channels[0][0], 6.0f);
    EXPECT_EQ(sum.channels[1][63], 6.0f);
    EXPECT_EQ(sum.position, 200.0);
}

// The step is (1 - 0) / 4 = 0.25 and sample i gets i * 0.25. A next block that starts at gain 1
// therefore continues the ramp without repeating a value.
TEST(AudioProcessBuffer, GainRampStopsOneStepShortOfTheEndGain)
{
    AudioProcessBuffer buffer(2, 4);
    fillBlock(buffer, 1.0f, 4);
    buffer.applyGainRamp(0, 4, 0.0f, 1.0f);
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(buffer.channels[0][i], expected[i]);
        EXPECT_FLOAT_EQ(buffer.channels[1][i], expected[i]);
    }
}

TEST(AudioProcessBuffer, GainRampLeavesSilentBlocksAlone)
{
    AudioProcessBuffer buffer(2, 4);
    fillBlock(buffer, 1.0f, 4);
    buffer.silent = true;
    // A ramp from 0 to 0 would wipe the samples if it were applied, so the 1.0 left behind shows
    // that it was skipped.
    buffer.applyGainRamp(0, 4, 0.0f, 0.0f);
    EXPECT_EQ(buffer.channels[0][2], 1.0f);
    EXPECT_TRUE(buffer.silent);
}

// Sample i is a * (1 - i / 4) + b * i / 4, and with a at 0 and b at 1 that leaves i / 4. The
// output is silent when both inputs are.
TEST(AudioProcessBuffer, CrossfadeWeightsSecondInputByPositionInBlock)
{
    AudioProcessBuffer a(2, 4);
    AudioProcessBuffer b(2, 4);
    AudioProcessBuffer out(2, 4);
    fillBlock(a, 0.0f, 4);
    fillBlock(b, 1.0f, 4);
    out.crossfade(a, b);
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(out.channels[1][i], expected[i]);
    EXPECT_FALSE(out.silent);
    EXPECT_EQ(out.validLength, 4);

    a.silent = b.silent = true;
    out.crossfade(a, b);
    EXPECT_TRUE(out.silent);
}

TEST(AudioProcessBuffer, CopyRangeAddsIntoSoundAndCopiesWholeSourceIntoSilence)
{
    AudioProcessBuffer source(2, 8);
    fillBlock(source, 2.0f, 8);
    AudioProcessBuffer target(2, 8);
    fillBlock(target, 1.0f, 4);

    // Arguments are target start, source start and count. Samples 2 to 5 receive the source, so
    // sample 2 becomes 1 + 2 = 3, sample 1 is untouched and the valid length grows to 2 + 4 = 6.
    target.copyRangeFrom(source, 2, 0, 4);
    EXPECT_EQ(target.validLength, 6);
    EXPECT_EQ(target.channels[0][1], 1.0f);
    EXPECT_EQ(target.channels[0][2], 3.0f);

    target.silent = true;
    // Into a silent target the same call ignores the range: sample 0 is overwritten too, and the
    // length becomes the source's 8.
    target.copyRangeFrom(source, 2, 0, 4);
    EXPECT_EQ(target.validLength, 8);
    EXPECT_EQ(target.channels[0][0], 2.0f);
}

TEST(AudioProcessBuffer, AddFromWithRampAddsRampedSource)
{
    AudioProcessBuffer source(2, 4);
    fillBlock(source, 1.0f, 4);
    AudioProcessBuffer target(2, 4);
    fillBlock(target, 1.0f, 4);
    // The source is scaled by 1, 0.75, 0.5 and 0.25 before it is added to the target's 1.0.
    target.addFromWithRamp(source, 0, 0, 4, 1.0f, 0.0f);
    const float expected[] = {2.0f, 1.75f, 1.5f, 1.25f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(target.channels[0][i], expected[i]);
}

// The buffer keeps its own channel list with a null at the end, as the array passed in has just
// two entries. It does not own the samples, so they must outlive it.
TEST(AudioProcessBuffer, ReferringBufferEndsChannelListWithNull)
{
    float left[16];
    float right[16];
    float* arrays[] = {left, right};
    AudioProcessBuffer buffer(arrays, 2, 16);
    EXPECT_EQ(buffer.channels[0], left);
    EXPECT_EQ(buffer.channels[2], nullptr);
    EXPECT_EQ(buffer.validLength, 16);
    EXPECT_FALSE(buffer.ownsChannels);
}
