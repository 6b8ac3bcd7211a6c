/*
 * Checks single folding steps and the return value that tells whether the tempo changed.
 */
#include "analysis/tracks/TempoFolding.h"

#include <gtest/gtest.h>

TEST(TempoFolding, TakesOneStepTowardsSeventyToOneHundredEighty)
{
    struct Case
    {
        float estimate;
        float folded;
        bool changed;
    };
    // Only one step is taken, so 400 stops at 200 and 30 at 60, both still outside. 0.5 becomes
    // 120 rather than 1, unlike 4.5, which is doubled.
    for (const auto& c : {Case{0.5f, 120.0f, true}, Case{35.0f, 70.0f, true}, Case{200.0f, 100.0f, true},
                          Case{400.0f, 200.0f, true}, Case{30.0f, 60.0f, true}, Case{70.0f, 70.0f, false},
                          Case{180.0f, 180.0f, false}, Case{4.5f, 9.0f, true}})
    {
        float bpm = c.estimate;
        EXPECT_EQ(trackanalysis::foldTempoIntoRange(bpm), c.changed) << c.estimate;
        EXPECT_EQ(bpm, c.folded) << c.estimate;
    }
}
