/*
 * Checks the audio a transition renders and the editing of its fade curve. The fixture feeds
 * constant 1.0 into two lanes, so each output sample equals the gain applied to it. Rendering
 * tests look at settled gains, blocks outside the span, the reset on entry and allocations.
 * Editing tests use the fade-in and fade-out envelopes, which show the same points from opposite
 * sides.
 */
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "foundation/allocation/AllocationHeader.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include <gtest/gtest.h>

#include <cstring>

using vexolin::audioengine::AudioProcessBuffer;

namespace
{
// A prepared transition over 10000 ... 20000 with crossfade type 2 (gain = level), fed a constant
// 1.0 on both lanes, rendered in place.
class TransitionRender : public ::testing::Test
{
protected:
    TransitionRender()
    {
        transition.setStart(10'000, false, false, false);
        transition.setEnd(20'000);
        transition.setCrossfadeType(2);
        transition.prepare(64, true);
    }

    // Renders blocks at the position until the slope limit has settled; the two lanes' gains.
    std::pair<float, float> settledGainsAt(double position)
    {
        // Repeats the same position so that the gain can reach its target: 400 blocks of 64
        // samples are 25600 samples. The last sample is then read, from a different channel on
        // each lane.
        for (int block = 0; block < 400; ++block)
            renderAt(position);
        return {lanes[0].channels[0][63], lanes[1].channels[1][63]};
    }

    void renderAt(double position)
    {
        AudioProcessBuffer* buffers[2] = {&lanes[0], &lanes[1]};
        // Refilled on every call because rendering in place overwrites the input with the result.
        for (auto& lane : lanes)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 64; ++i)
                    lane.channels[c][i] = 1.0f;
            lane.validLength = 64;
            lane.silent = false;
            lane.position = position;
        }
        transition.render(2, buffers, buffers, nullptr, nullptr);
    }

    TransitionAudioProcess transition;
    AudioProcessBuffer lanes[2]{{2, 64}, {2, 64}};
};
} // namespace

TEST_F(TransitionRender, WithoutPointsBothLanesPlayAtHalfLevel)
{
    const auto [first, second] = settledGainsAt(15'000);
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TransitionRender, SettledLanesCarryOneMinusTheCurveAndTheCurve)
{
    struct Case
    {
        double startValue, endValue, position;
        float first, second;
    };
    for (const Case& c : {Case{0.0, 1.0, 15'000, 0.5f, 0.5f}, Case{0.25, 0.25, 12'000, 0.75f, 0.25f}})
    {
        Envelope& fadeIn = *transition.getFadeEnvelope(true);
        // Points from the previous case would otherwise remain on the curve.
        fadeIn.clear();
        // Point positions count from the visible start of the transition. Position 15000 is thus
        // 5000 into the curve, where a rise from 0 to 1 over 10000 has reached 0.5; the first lane
        // gets 1 - 0.5.
        fadeIn.addPoint(0, c.startValue);
        fadeIn.addPoint(10'000, c.endValue);
        const auto [first, second] = settledGainsAt(c.position);
        EXPECT_FLOAT_EQ(first, c.first);
        EXPECT_FLOAT_EQ(second, c.second);
    }
}

TEST_F(TransitionRender, BlockBeforeTheSpanPassesThroughBitExact)
{
    AudioProcessBuffer in[2]{{2, 64}, {2, 64}}, out[2]{{2, 64}, {2, 64}};
    for (int lane = 0; lane < 2; ++lane)
    {
        // The divisor is 1 and 2 for the channels of the first lane, 2 and 3 for those of the
        // second, so swapped lanes or swapped channels would show up.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                in[lane].channels[c][i] = 0.1f * float(i + 1) / float(lane + c + 1);
        in[lane].validLength = 64;
        in[lane].silent = false;
        in[lane].position = 1000;
    }
    AudioProcessBuffer* ins[2] = {&in[0], &in[1]};
    AudioProcessBuffer* outs[2] = {&out[0], &out[1]};
    transition.render(2, ins, outs, nullptr, nullptr);
    for (int lane = 0; lane < 2; ++lane)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(std::memcmp(in[lane].channels[c], out[lane].channels[c], 64 * sizeof(float)), 0);
}

TEST_F(TransitionRender, CrossfadesAreResetOnTheFirstBlockInside)
{
    // A reset lets the gain start at its target: no ramp up from silence.
    renderAt(15'000);
    EXPECT_FLOAT_EQ(lanes[1].channels[0][0], 0.5f);
    // A block outside the span makes the next one inside count as the first again. Without it the
    // gain would move gradually from 0.5 toward the new level.
    renderAt(5000);
    // A single point holds its level over the whole span, so the target at 15000 is 0.8.
    transition.getFadeEnvelope(true)->addPoint(0, 0.8);
    renderAt(15'000);
    EXPECT_FLOAT_EQ(lanes[1].channels[0][0], 0.8f);
    EXPECT_NEAR(lanes[0].channels[0][0], 0.2f, 1e-6);
}

TEST_F(TransitionRender, BlocksWithoutEditsAllocateNothingAfterTheFirst)
{
    transition.getFadeEnvelope(true)->addPoint(0, 0.0);
    transition.getFadeEnvelope(true)->addPoint(10'000, 1.0);
    // The first block may still allocate, so the count is taken after it.
    renderAt(10'000);
    const auto before = allocation::allocationsOnThisThread();
    // The positions run from 10000 to 73936. Blocks 0 to 156 start inside the span and the rest
    // after its end at 20000, so both paths must stay free of allocations.
    for (int block = 0; block < 1000; ++block)
        renderAt(10'000 + 64.0 * block);
    EXPECT_EQ(allocation::allocationsOnThisThread(), before);
}

TEST_F(TransitionRender, PointEditsKeepTheEndsAndTheOrder)
{
    Envelope& fadeIn = *transition.getFadeEnvelope(true);
    fadeIn.addPoint(0, 0.0);
    fadeIn.addPoint(4000, 0.3);
    fadeIn.addPoint(6000, 0.6);
    fadeIn.addPoint(10'000, 1.0);
    // The first and last points cannot be removed; inner ones can, as the removal of point 1 below
    // shows.
    EXPECT_FALSE(fadeIn.removePoint(0));
    EXPECT_FALSE(fadeIn.removePoint(3));
    EXPECT_EQ(fadeIn.getNumPoints(), 4);

    double position = 9000, value = 1.5;
    // A point cannot pass its neighbour: 9000 is held at 6000, where point 2 sits, and the value
    // 1.5 is held at 1.0. Both results are written back through the arguments. The position is
    // compared with a tolerance because it passes through a 32-bit fraction.
    EXPECT_TRUE(fadeIn.movePoint(1, position, value));
    EXPECT_NEAR(position, 6000, 1e-3);
    EXPECT_DOUBLE_EQ(value, 1.0);
    // With four points, index 4 is out of range and is refused.
    EXPECT_FALSE(fadeIn.movePoint(4, position, value));

    // Stored as fractions of the visible length scaled to 32 bits.
    EXPECT_EQ(transition.getFadePoints()[2].first, 2576980377u);
    // Point 1 has moved from 4000 to 6000, so only point 0 lies before 5000. Points 1 and 2 now
    // share 6000, and the search from 7000 returns the later one.
    EXPECT_EQ(fadeIn.findPointBefore(5000), 0);
    EXPECT_EQ(fadeIn.findPointBefore(7000), 2);
    EXPECT_TRUE(fadeIn.removePoint(1));
    EXPECT_EQ(fadeIn.getNumPoints(), 3);
}

TEST_F(TransitionRender, ValuesAreShownAsRoundedPercentages)
{
    // 0.125 is 12.5 percent and comes out as 12, not 13.
    EXPECT_EQ(TransitionAudioProcess::formatValue(0.125), " 12%");
    Envelope& fadeOut = *transition.getFadeEnvelope(false);
    fadeOut.addPoint(0, 0.5);
    juce::String text;
    EXPECT_EQ(fadeOut.getPointValueText(text, 0), " 50%");
    fadeOut.addPoint(10'000, 0.2);
    // A point added through the fade-out envelope appears in the fade-in envelope as its
    // complement: 1 - 0.2 gives 80 percent.
    EXPECT_EQ(transition.getFadeEnvelope(true)->getPointValueText(text, 1), " 80%");
    EXPECT_EQ(fadeOut.getValueText(text, 0.2), " 20%");
}
