// Which half of the beat the kicks mark, on beat marks two per beat and a kick-band trace made by
// hand: steady kicks on one half decide it, anything less leaves the choice to the onset strengths.
#include "analysis/beatkit/BeatMarks.h"
#include "analysis/beatkit/KickBandTrace.h"
#include "analysis/beatkit/KickHalf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
constexpr int markSpacing = 2000; // samples between marks: a beat is two marks
constexpr int frameSize = 512;
constexpr int hop = 100;

struct KickCase
{
    const char* name;
    // Per beat: the kick-band rise at its first mark and at its second.
    std::vector<std::pair<float, float>> beats;
    int expected;
};

// Beats repeated to 16; a rise sits on the frame whose centre is nearest its mark, with low
// rumble on the frames between.
int halfOf(const KickCase& kickCase)
{
    CBeatMarks marks;
    KickBandTrace trace;
    trace.setFrames(frameSize, hop);
    std::vector<float> atMarks;
    for (int beat = 0; beat < 16; ++beat)
    {
        const auto& [first, second] = kickCase.beats[static_cast<std::size_t>(beat) % kickCase.beats.size()];
        atMarks.push_back(first);
        atMarks.push_back(second);
    }
    for (std::size_t i = 0; i < atMarks.size(); ++i)
        marks.append(static_cast<std::int32_t>(1000 + markSpacing * i), 1.0f, 120.0f, 1.0f);
    const int frames = (1000 + markSpacing * static_cast<int>(atMarks.size())) / hop;
    for (int k = 0; k < frames; ++k)
    {
        const int centre = k * hop + frameSize / 2;
        const int nearest = (centre - 1000 + markSpacing / 2) / markSpacing;
        const bool onMark = std::abs(centre - (1000 + markSpacing * nearest)) < hop / 2;
        trace.append(onMark && nearest < static_cast<int>(atMarks.size()) ? atMarks[static_cast<std::size_t>(nearest)]
                                                                           : 0.01f);
    }
    return kickMarkedHalf(marks, trace);
}
} // namespace

TEST(KickHalf, SteadyKicksOnOneHalfDecideItAndAnythingLessDoesNot)
{
    const KickCase cases[] = {
        {"kicks on the first half", {{5.0f, 1.0f}}, 0},
        {"kicks on the second half", {{1.0f, 5.0f}}, 1},
        {"three beats of four", {{5.0f, 1.0f}, {5.0f, 1.0f}, {5.0f, 1.0f}, {0.0f, 1.0f}}, 0},
        {"two beats of four", {{5.0f, 1.0f}, {5.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}}, -1},
        {"kicks on 1 and on the and of 2 and 3", {{5.0f, 1.0f}, {1.0f, 5.0f}, {1.0f, 5.0f}, {2.0f, 1.0f}}, -1},
        {"no kick at all", {{0.0f, 0.0f}}, -1},
    };
    for (const KickCase& kickCase : cases)
        EXPECT_EQ(halfOf(kickCase), kickCase.expected) << kickCase.name;
}

TEST(KickHalf, TooFewMarksOrNoTraceDecideNothing)
{
    CBeatMarks marks;
    KickBandTrace trace;
    trace.setFrames(frameSize, hop);
    EXPECT_EQ(kickMarkedHalf(marks, trace), -1);
    marks.append(1000, 1.0f, 120.0f, 1.0f);
    EXPECT_EQ(kickMarkedHalf(marks, trace), -1);
    marks.append(3000, 1.0f, 120.0f, 1.0f);
    EXPECT_EQ(kickMarkedHalf(marks, trace), -1);
}

TEST(KickHalf, TraceGivesTheLargestRiseOfTheFramesCentredInTheSpan)
{
    KickBandTrace trace;
    trace.setFrames(frameSize, hop);
    for (const float rise : {1.0f, 4.0f, 2.0f, 3.0f})
        trace.append(rise); // centres 256, 356, 456, 556
    EXPECT_EQ(trace.largestBetween(0, 1000), 4.0f);
    EXPECT_EQ(trace.largestBetween(400, 1000), 3.0f);
    EXPECT_EQ(trace.largestBetween(256, 357), 4.0f);
    EXPECT_EQ(trace.largestBetween(257, 356), 0.0f);
    EXPECT_EQ(trace.largestBetween(600, 2000), 0.0f);
}
