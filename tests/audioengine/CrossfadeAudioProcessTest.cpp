/*
 * Feeds blocks of constant 1.0 through the crossfade process, so that an output sample is the gain
 * itself. The level and the curve type give a target gain, and the gain moves there no faster than
 * maxGainStep per sample. A reset or a silent input block makes it jump instead.
 */
#include "audioengine/processes/CrossfadeAudioProcess.h"
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/processes/CrossfadeCurves.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

using namespace vexolin::audioengine;
using vexolin::audioengine::testing::fillBlock;

namespace
{
class CrossfadeTest : public ::testing::Test
{
protected:
    CrossfadeTest() { fillBlock(in, 1.0f, 64); }

    // Also moves the fade on by 64 samples, so the number of calls matters.
    float lastGainOfBlock()
    {
        fade.process(in, out, nullptr, nullptr);
        return out.channels[1][63];
    }

    CrossfadeAudioProcess fade{"x-fade", false};
    AudioProcessBuffer in{2, 64};
    AudioProcessBuffer out{2, 64};
};
} // namespace

TEST_F(CrossfadeTest, GainIsZeroUntilTheLevelIsFirstSet)
{
    fade.setCrossfadeType(2);
    EXPECT_EQ(lastGainOfBlock(), 0.0f);
    EXPECT_FALSE(out.silent);
}

TEST_F(CrossfadeTest, LevelJumpRampsAtTheSlopeLimit)
{
    fade.level.setRealValue(0.0f);
    fade.reset();
    fade.level.setRealValue(100.0f);
    EXPECT_FLOAT_EQ(lastGainOfBlock(), 63.0f * maxGainStep);
    // 11025 / 64 is 172, so with the block above 172 blocks have run. That is 11008 samples, whose
    // last gain is 11007 / 11025, just below 1.
    for (int block = 1; block < 11025 / 64; ++block)
        lastGainOfBlock();
    EXPECT_LT(out.channels[0][63], 1.0f);
    // This block covers the remaining 17 steps and its last sample is still one small step short,
    // which is why the gain is read from the block after it.
    lastGainOfBlock();
    EXPECT_FLOAT_EQ(lastGainOfBlock(), 1.0f) << "full scale after 11025 samples";
}

TEST_F(CrossfadeTest, SilentInputLetsTheGainJump)
{
    fade.level.setRealValue(50.0f); // type 1: gain 1
    in.silent = true;
    fade.process(in, out, nullptr, nullptr);
    EXPECT_TRUE(out.silent);
    in.silent = false;
    fade.process(in, out, nullptr, nullptr);
    // A ramp would start this block at 0; the jump took place during the silent block.
    EXPECT_EQ(out.channels[0][0], 1.0f);
}

TEST_F(CrossfadeTest, ResetStartsAtTheCurveValueAndTypeChangeRecomputes)
{
    fade.level.setRealValue(25.0f);
    fade.reset();
    EXPECT_FLOAT_EQ(lastGainOfBlock(), 0.5f);
    // The level stays at 25: type 1 gives 25 / 50 = 0.5 and type 3 gives 25 / 25 = 1.
    fade.setCrossfadeType(3);
    fade.reset();
    EXPECT_FLOAT_EQ(lastGainOfBlock(), 1.0f);
    EXPECT_EQ(fade.getCrossfadeType(), 3);
}

TEST_F(CrossfadeTest, BypassCopiesInput)
{
    // The level was never set, so without the bypass the output would be 0.
    fade.setBypassed(true);
    EXPECT_EQ(lastGainOfBlock(), 1.0f);
}

TEST(CrossfadeAudioProcess, LevelTextAndGroup)
{
    CrossfadeAudioProcess fade("x-fade", true);
    fade.level.setRealValue(40.0f);
    EXPECT_EQ(fade.level.getValueText(), "40 %");
    EXPECT_EQ(fade.getNumParameters(), 1);
}
