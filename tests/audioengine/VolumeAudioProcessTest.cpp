/*
 * Checks the volume process block by block. A new volume or mute setting reaches the output as a
 * ramp over one block, so tests that want a settled gain run one block first and read the next.
 * The input is all ones, which makes the output samples the gains themselves.
 */
#include "audioengine/processes/VolumeAudioProcess.h"
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

using namespace vexolin::audioengine;
using vexolin::audioengine::testing::fillBlock;

namespace
{
class VolumeTest : public ::testing::Test
{
protected:
    VolumeTest()
    {
        volume.prepare(64, true);
        fillBlock(in, 1.0f, 64);
    }

    // Runs one block of ones and returns the gains of its first and last samples.
    std::pair<float, float> block()
    {
        volume.process(in, out, nullptr, nullptr);
        // Taking the first sample from one channel and the last from the other covers both
        // channels.
        return {out.channels[0][0], out.channels[1][63]};
    }

    VolumeAudioProcess volume{"Volume", -100.0f, 6.0f};
    AudioProcessBuffer in{2, 64};
    AudioProcessBuffer out{2, 64};
};
} // namespace

TEST_F(VolumeTest, MinusSixDecibelsGivesHalfAmplitude)
{
    volume.volume.setRealValue(-6.0f);
    // This block ramps from gain 0 to the target of 10^(-6/20), about 0.501.
    block();
    const auto [first, last] = block();
    EXPECT_NEAR(first, 0.501f, 5e-4f);
    EXPECT_NEAR(last, 0.501f, 5e-4f);
    EXPECT_FALSE(out.silent);
}

TEST_F(VolumeTest, MuteRampsToZeroOverOneBlockAndUnmuteRampsBack)
{
    block(); // ramps up from the initial gain 0
    EXPECT_EQ(block(), std::make_pair(1.0f, 1.0f));

    volume.mute.setRealValue(true);
    auto [first, last] = block();
    EXPECT_FLOAT_EQ(first, 1.0f);
    // Sample i has gain 1 - i/64, so the last one, i = 63, is at 1/64 and zero is reached with the
    // next block.
    EXPECT_FLOAT_EQ(last, 1.0f / 64.0f);
    EXPECT_EQ(block(), std::make_pair(0.0f, 0.0f));

    volume.mute.setRealValue(false);
    std::tie(first, last) = block();
    EXPECT_FLOAT_EQ(first, 0.0f);
    EXPECT_FLOAT_EQ(last, 63.0f / 64.0f);
}

TEST_F(VolumeTest, PendingInputGainIsFoldedIn)
{
    in.gain = 0.5f;
    block();
    const auto [first, last] = block();
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_FLOAT_EQ(last, 0.5f);
    // The factor is now in the samples, so the output must carry 1 or it would be applied twice.
    EXPECT_EQ(out.gain, 1.0f);
}

TEST_F(VolumeTest, BypassCopiesInputWhileTheGainKeepsFollowing)
{
    volume.volume.setRealValue(-6.0f);
    volume.setBypassed(true);
    EXPECT_EQ(block(), std::make_pair(1.0f, 1.0f));
    volume.setBypassed(false);
    // The gain started at 0; had it stood still during bypass, this block would begin there.
    const auto [first, last] = block();
    EXPECT_NEAR(first, 0.501f, 5e-4f) << "no jump after bypass";
    EXPECT_NEAR(last, 0.501f, 5e-4f);
}

TEST_F(VolumeTest, ResetReturnsToZeroDecibelsUnmuted)
{
    volume.volume.setRealValue(-20.0f);
    volume.mute.setRealValue(true);
    volume.reset();
    EXPECT_FLOAT_EQ(volume.volume.getRealValue(), 0.0f);
    EXPECT_FALSE(volume.mute.getRealValue());
    // Only the volume is listed as a parameter; mute is not.
    EXPECT_EQ(volume.getNumParameters(), 1);
    EXPECT_EQ(volume.getParameter(0), &volume.volume);
}

TEST(VolumeAudioProcess, DisplayTexts)
{
    VolumeAudioProcess volume("Volume", -100.0f, 6.0f);
    volume.volume.setRealValue(-100.0f);
    // The lower end of the range reads as a word instead of a number, while the same word for mute
    // means not muted.
    EXPECT_EQ(volume.volume.getValueText(), "Off");
    volume.volume.setRealValue(6.0f);
    EXPECT_EQ(volume.volume.getValueText(), "+6.0 dB");
    EXPECT_EQ(volume.mute.getValueText(), "Off");
}
