/*
 * Plays clips through a lane block by block and checks the samples and the render state left
 * behind, after testing the rate split, speed gain and fade window on their own. The source holds
 * one constant value, so a change in the output comes from a gain or a fade and not from the
 * signal. Clip and lane carry state from block to block, so the order and positions of the play
 * calls matter.
 */
#include "mixmodel/clip/ClipSwitches.h"
#include "mixmodel/clip/FadeWindow.h"
#include "tests/mixmodel/support/AnalysisText.h"
#include "tests/mixmodel/support/ClipForms.h"
#include "tests/mixmodel/support/ClipLane.h"
#include "tests/mixmodel/support/ClipLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Every frame of the constant fixture holds 2^24, which the reader gives as 2^-7.
constexpr int constantFrame = 1 << 24;
constexpr float constantSample = 1.0f / 128.0f;
} // namespace

class AudioClipRender : public ClipLibrary
{
protected:
    AudioClipRender() { makeTestThreadTheMessageThread(); }

    void loadConstant(AudioClip& target, const juce::String& name = "constant.wav")
    {
        loadClip(target, pcm32File(name, 44100, constantFrame, 0));
    }

    AudioClip clip;
    ClipLane lane;
};

TEST(AudioClipKeySplit, AKeyShiftSplitsIntoResamplingAndStretchAndATinyOneDisappears)
{
    struct Case
    {
        double rate;
        float semitones;
        float resample;
        float stretch;
    };
    // Twelve semitones double the resampling, and the stretch is the rate divided by that: 1.0 / 2
    // is 0.5. A shift of 0.01 semitones counts as none, so both parts are exactly 1. With no shift
    // the whole rate goes to the stretch, as for 0.8.
    for (const Case& c : {Case{1.0, 12.0f, 2.0f, 0.5f}, Case{1.0, 0.01f, 1.0f, 1.0f}, Case{0.8, 0.0f, 1.0f, 0.8f},
                          Case{2.0, 12.0f, 2.0f, 1.0f}})
    {
        float resample = 0.0f;
        float stretch = 0.0f;
        AudioClip::splitRate(c.rate, c.semitones, &resample, &stretch);
        EXPECT_FLOAT_EQ(resample, c.resample) << c.rate << " " << c.semitones;
        EXPECT_FLOAT_EQ(stretch, c.stretch) << c.rate << " " << c.semitones;
    }
}

TEST(AudioClipSpeedGain, TheGainFollowsTheSquareOfTheSpeedDipsAboveNormalAndFadesAbove16)
{
    // Half speed gives 0.5 squared, 0.25. The sign is ignored, so -3 and 3 agree. Above 16 the
    // 0.125 falls in a straight line to 0 at 256: speed 20 is 4 of those 240 steps along, about
    // 0.1229.
    for (const auto& [speed, gain] : std::vector<std::pair<double, float>>{
             {0.5, 0.25f}, {1.0, 1.0f}, {1.5, 0.25f}, {3.0, 0.125f}, {-3.0, 0.125f}, {20.0, 0.125f * (1.0f - 4.0f / 240.0f)},
             {256.0, 0.0f}, {0.0, 0.0f}})
        EXPECT_NEAR(AudioClip::speedGain(speed), gain, 1e-6f) << speed;
}

TEST(AudioClipFadeWindow, TheHalvesRiseAndFallOverSixtyFourPointsToExactlyOneAndZero)
{
    // The two halves add up to 1 at every point, so a crossfade between equal signals keeps its
    // level. The last point is exactly 0 or 1, so no jump is left when the window ends.
    const FadeWindow& window = FadeWindow::getInstance();
    EXPECT_EQ(window.fadeOutAt(FadeWindow::N - 1), 0.0f);
    EXPECT_EQ(window.fadeInAt(FadeWindow::N - 1), 1.0f);
    EXPECT_LT(window.fadeOutAt(0), 1.0f);
    for (int i = 0; i < FadeWindow::N; ++i)
        EXPECT_FLOAT_EQ(window.fadeInAt(i) + window.fadeOutAt(i), 1.0f);
}

TEST_F(AudioClipRender, ABlockStartingBeforeTheClipLeavesItsLeadSilentAndNothingPlaysAtSpeedZeroOrBackwards)
{
    loadConstant(clip);
    clip.setStart(1000.0, false, false, false);
    for (double rate : {0.0, -1.0})
        EXPECT_TRUE(lane.play(clip, 1000.0 - 10.5, rate).silent) << rate;

    const auto& out = lane.play(clip, 1000.0 - 10.5);
    ASSERT_FALSE(out.silent);
    // The clip begins 10.5 samples into the block, so sample 11 is the first one inside it and
    // samples 0 to 10 must be zero.
    for (int i = 0; i < ClipLane::blockSize; ++i)
        EXPECT_EQ(out.channels[0][i] != 0.0f, i >= 11) << i;
}

TEST_F(AudioClipRender, TheGlideGainMovesATenthOfTheWayPerBlockAndTheGlideEndRestartsTheNextChunk)
{
    loadConstant(clip);
    // Follows the gain by the same rule, a tenth of the remaining way per block: 0.1 after the
    // first block, 0.19 after the second.
    float expected = 0.0f;
    for (int b = 0; b < 30; ++b)
    {
        lane.play(clip, b * 64.0);
        expected += (1.0f - expected) * 0.1f;
    }
    EXPECT_FLOAT_EQ(clip.getRenderState().glideGain, expected);
    EXPECT_TRUE(clip.getRenderState().tailBuffer.silent) << "the first restart has nothing to fade out";

    for (int b = 30; b < 40; ++b)
    {
        lane.play(clip, b * 64.0, 1.0, [](auto& in) { in.glide = true; });
        // While gliding the gain heads for 0.02 instead of 1.
        expected += (0.02f - expected) * 0.1f;
        EXPECT_FLOAT_EQ(clip.getRenderState().glideGain, expected);
    }
    // The glide itself must not have caused a restart, or the check after the next block would
    // prove nothing.
    EXPECT_TRUE(clip.getRenderState().tailBuffer.silent);
    lane.play(clip, 40 * 64.0, 1.0005);
    EXPECT_FALSE(clip.getRenderState().tailBuffer.silent) << "the chunk after the glide restarts over a tail";
}

TEST_F(AudioClipRender, NormalisationScalesTheGainByTheTracksFactor)
{
    AudioClip normalised;
    for (AudioClip* target : {&clip, &normalised})
    {
        loadConstant(*target);
        ASSERT_TRUE(target->setTrackAnalysedData(analysisTextWithBeats("<beats/>", 0.5f)));
    }
    // The switch is shared by all clips, not set per clip, and it stays true after this test.
    clipSwitches::useNormalization = false;
    const float plain = lane.playFromStart(clip, 300).back();
    clipSwitches::useNormalization = true;
    const float halved = lane.playFromStart(normalised, 300).back();
    // Guards the comparison below, which two silent runs would pass as well.
    EXPECT_GT(plain, 0.9f * constantSample);
    EXPECT_FLOAT_EQ(halved, 0.5f * plain);
}

TEST_F(AudioClipRender, AShortChunkAfterARestartTakesTheFirstFadeEntriesAndTheNextChunkContinues)
{
    loadConstant(clip);
    lane.in.validLength = 10;
    lane.play(clip, 0.0);
    // The chunk had 10 valid samples, so 10 of the 64 fade entries are used up.
    EXPECT_EQ(clip.getRenderState().fadePosition, 10);

    lane.in.validLength = ClipLane::blockSize;
    // Read before the next play call, which moves the gain on.
    const float gainAtStart = clip.getRenderState().previousGain;
    const auto& out = lane.play(clip, 10.0);
    // 10 + 64 would be 74; the position stops at the window's length.
    EXPECT_EQ(clip.getRenderState().fadePosition, FadeWindow::N);
    // The first sample continues at fade entry 10 and at the gain where the last chunk ended.
    // Starting again at entry 0 would be heard as a step.
    EXPECT_FLOAT_EQ(out.channels[0][0], constantSample * FadeWindow::getInstance().fadeInAt(10) * gainAtStart);
}
