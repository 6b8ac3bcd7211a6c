/*
 * Checks the sample routines on arrays small enough to work out by hand.
 */
#include "audioengine/buffers/VectorOps.h"

#include <gtest/gtest.h>

using namespace vexolin::audioengine;

TEST(VectorOps, StereoRampScalesBothChannelsAndReturnsTheNextGain)
{
    const float srcL[] = {1, 1, 1, 1};
    const float srcR[] = {2, 2, 2, 2};
    float dstL[4];
    float dstR[4] = {1, 1, 1, 1};
    // The gains are 0, 0.25, 0.5 and 0.75; the returned 1.0 is where a following block continues.
    EXPECT_FLOAT_EQ(stereoRamp(srcL, srcR, dstL, dstR, 4, 0.0f, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(dstL[3], 0.75f);
    EXPECT_FLOAT_EQ(dstR[2], 1.0f);

    EXPECT_FLOAT_EQ(stereoRampAdd(srcL, srcR, dstL, dstR, 4, 1.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(dstL[3], 1.75f);
    EXPECT_FLOAT_EQ(dstR[2], 3.0f);
}

TEST(VectorOps, ElementwiseRoutines)
{
    const float a[] = {1, -2, 3};
    const float b[] = {2, 2, 2};
    float dst[3] = {1, 1, 1};
    vectorAddScaled(0.5f, a, dst, 3);
    EXPECT_FLOAT_EQ(dst[1], 0.0f);
    vectorMultiply(a, b, dst, 3);
    EXPECT_FLOAT_EQ(dst[2], 6.0f);
    EXPECT_FLOAT_EQ(sumAbsDiff(a, b, 3), 1.0f + 4.0f + 1.0f);
    // From 2, -4, 6 this makes 2, 2, -4; a plain forward copy would repeat the 2.
    vectorCopy(dst, dst + 1, 2); // overlapping
    EXPECT_FLOAT_EQ(dst[2], -4.0f);
}
