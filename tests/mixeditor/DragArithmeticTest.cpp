// The arithmetic of block drags over plain positions: the snap search, the clamp of a move and the
// grid lines that become snap points.
#include "mixeditor/timeline/DragArithmetic.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace drag_arithmetic
{
using Point = std::pair<double, int>;

struct SnapCase
{
    std::string name;
    std::vector<Point> points; // in insertion order
    std::vector<double> candidates;
    juce::ModifierKeys mods;
    int index;
    std::vector<double> snapped;
};

TEST(DragArithmetic, FindSnapTakesTheNearestPointWithinItsStrengthsDistance)
{
    const juce::ModifierKeys none;
    const std::vector<SnapCase> cases{
        {"full strength within 5", {{100, 1}}, {104.9}, none, 0, {100}},
        {"full strength at 5", {{100, 1}}, {105}, none, -1, {105}},
        {"half strength within 2.5", {{100, 2}}, {102.4}, none, 0, {100}},
        {"half strength at 3", {{100, 2}}, {97}, none, -1, {97}},
        {"shift", {{100, 1}}, {101}, juce::ModifierKeys::shiftModifier, -1, {101}},
        {"ctrl", {{100, 1}}, {101}, juce::ModifierKeys::ctrlModifier, -1, {101}},
        {"alt", {{100, 1}}, {101}, juce::ModifierKeys::altModifier, -1, {101}},
        {"the nearer point", {{100, 1}, {104, 1}}, {103}, none, 0, {104}},
        {"a tie keeps the earlier point", {{100, 1}, {106, 1}}, {103}, none, 0, {100}},
        {"a tie keeps the earlier candidate", {{100, 1}}, {98, 102}, none, 0, {100, 102}},
        {"the second candidate", {{100, 1}}, {90, 101}, none, 1, {90, 100}},
        {"one position keeps the first strength", {{100, 2}, {100, 1}}, {103}, none, -1, {103}},
        {"the first strength may be the full one", {{100, 1}, {100, 2}}, {103}, none, 0, {100}},
    };
    for (const SnapCase& c : cases)
    {
        SnapPoints points;
        for (const auto& [position, strength] : c.points)
            addSnapPoint(points, position, strength);
        std::vector<double> candidates = c.candidates;
        EXPECT_EQ(findSnap(points, candidates, 5.0, c.mods), c.index) << c.name;
        EXPECT_EQ(candidates, c.snapped) << c.name;
    }
}

TEST(DragArithmetic, AClampedStartStaysBetweenTheLowerBoundAndTheUpperBoundLessTheLength)
{
    struct Case
    {
        double x, length, expected;
    };
    // lower 10, upper 100: hi = max(10, 100 - length).
    for (const Case& c : std::vector<Case>{{5, 30, 10}, {50, 30, 50}, {80, 30, 70}, {70, 30, 70}, {50, 95, 10}})
        EXPECT_EQ(clampStart(c.x, c.length, 10, 100), c.expected) << c.x << " " << c.length;
}

TEST(DragArithmetic, GridLinesInTheRangeBecomePointsWithBeatsAtFullStrength)
{
    const GridLines lines{{0, true}, {10, false}, {20, true}, {30, false}, {40, true}};
    SnapPoints points;
    addGridLineSnapPoints(points, lines, 1000, 5, 30);
    EXPECT_EQ(points, (SnapPoints{{1010, 2}, {1020, 1}}));
}

TEST(DragArithmetic, MoveLimitsKeepAClipAfterTheCrossfadeBeforeItAndItsFollowersClearOfItsPredecessor)
{
    // a [0, 10) and b [9, 20) cross fade; c [19, 30) overlaps b, d [28, 40) overlaps c.
    const std::vector<ClipSpan> clips{{0, 10}, {9, 20}, {19, 30}, {28, 40}};
    double lower = 0;
    double upper = 1e100;
    narrowMoveLimits(clips, 2, false, lower, upper);
    // After the a/b crossfade, and d (2 after c's start) stays clear of b's end: 19 - (28 - 20).
    EXPECT_EQ(lower, 11);
    EXPECT_EQ(upper, 1e100);

    // A clip inside another stays before the next crossfade.
    lower = 0;
    narrowMoveLimits({{0, 30}, {5, 10}, {25, 40}}, 1, true, lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 25);
}
} // namespace drag_arithmetic
