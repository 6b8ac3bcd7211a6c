/*
 * Checks the pure gain calculations behind the crossfade: the curve that turns a level from 0 to
 * 100 into a gain, the step that limits how fast a gain moves, and the conversion from decibels.
 */
#include "audioengine/processes/CrossfadeCurves.h"
#include "audioengine/processes/Decibels.h"

#include <gtest/gtest.h>

using namespace vexolin::audioengine;

TEST(CrossfadeCurves, GainOfEachCurveAtItsLevel)
{
    struct Case
    {
        int type;
        float level;
        bool fadeOut;
        float gain;
    };
    // Type 1 reaches full gain at level 50, type 3 at 25 and type 2 at 100. Fading out mirrors the
    // level, so type 1 at 75 gives (100 - 75) / 50 = 0.5.
    const Case cases[] = {
        {1, 25, false, 0.5f},   {1, 60, false, 1.0f},     {1, 75, true, 0.5f},
        {3, 10, false, 0.4f},   {3, 26, false, 1.0f},     {2, 30, false, 0.3f},
        {2, 30, true, 0.7f},    {0, 50, false, 0.70710678f}, {0, 0, true, 1.0f},
        {0, 100, false, 1.0f},  {7, 50, false, 0.123f}, // unknown type keeps the current gain
    };
    for (const Case& c : cases)
        EXPECT_NEAR(crossfadeCurveGain(c.type, c.level, c.fadeOut, 0.123f), c.gain, 1e-6)
            << "type " << c.type << " level " << c.level << " fadeOut " << c.fadeOut;
}

TEST(CrossfadeCurves, SlopeLimitTakesAQuarterSecondForFullScale)
{
    EXPECT_FLOAT_EQ(maxGainStep, 1.0f / 11025.0f);
    EXPECT_FLOAT_EQ(slopeLimitedStep(0.0f, 1.0f, 64), maxGainStep);
    EXPECT_FLOAT_EQ(slopeLimitedStep(1.0f, 0.0f, 64), -maxGainStep);
    // A difference small enough for one block is spread evenly over it: 32 / 64 = 0.5, in units of
    // 1 / 44100, well below the limit of 4 such units.
    EXPECT_NEAR(slopeLimitedStep(0.5f, 0.5f + 32.0f / 44100.0f, 64), 0.5f / 44100.0f, 1e-9);
}

TEST(Decibels, LevelsToLinearGain)
{
    EXPECT_NEAR(decibelsToGain(-6.0), 0.501, 5e-4);
    EXPECT_NEAR(decibelsToGain(-12.0), 0.251, 5e-4);
    EXPECT_DOUBLE_EQ(decibelsToGain(0.0), 1.0);
}
