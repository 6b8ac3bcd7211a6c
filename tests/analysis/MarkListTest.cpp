/*
 * Pins down how the mark lists behave at their edges: result codes, the nearest search, reshaping
 * and threshold filtering. Lists are built with append or marksAt, and positionsOf reads them back
 * through the public getters, so the tests compare what a caller sees.
 */
#include "analysis/beatkit/KitResult.h"
#include "analysis/beatkit/OnsetMarks.h"

#include <gtest/gtest.h>

namespace
{
// The value grows before it is stored, so the records get about 0.2, 0.3, 0.4 and so on.
COnsetMarks marksAt(std::initializer_list<std::int32_t> positions)
{
    COnsetMarks marks;
    float value = 0.1f;
    for (const std::int32_t position : positions)
        marks.append(position, value += 0.1f);
    return marks;
}

// Reading through a CBeatMarks reference means the threshold test also covers onset marks used as
// that type.
std::vector<std::int32_t> positionsOf(const CBeatMarks& marks)
{
    std::vector<std::int32_t> positions;
    for (int i = 0; i < marks.getCount(); ++i)
        positions.push_back(marks.getPosition(i));
    return positions;
}
} // namespace

TEST(MarkLists, ReserveOnceAndRangeChecksGiveTheKitCodes)
{
    COnsetMarks marks;
    EXPECT_EQ(marks.getLastPosition(), -1) << "empty list";
    EXPECT_EQ(marks.reserve(16), kitresult::ok);
    // A second reserve is refused even though it asks for more room.
    EXPECT_EQ(marks.reserve(32), kitresult::notReady);
    marks.append(100, 0.5f, 120.0f, 0.25f);
    const struct
    {
        int index;
        float value;
        std::int32_t position;
        int setResult;
    } cases[] = {{-1, -1.0f, -1, kitresult::invalidArgument},
                 {0, 0.5f, 100, kitresult::ok},
                 {1, -1.0f, -1, kitresult::invalidArgument}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(marks.getValue(c.index), c.value) << c.index;
        EXPECT_EQ(marks.getPosition(c.index), c.position) << c.index;
        // The value written equals the one record 0 already holds, so the loop leaves the list as
        // it was.
        EXPECT_EQ(marks.setValue(c.index, 0.5f), c.setResult) << c.index;
    }
    EXPECT_EQ(marks.getLastPosition(), 100);
    // The sole record has no successor, which gives -1 rather than a distance.
    EXPECT_EQ(marks.distanceToNext(0), -1);
}

TEST(MarkLists, NearestSearchPrefersTheLaterRecordAndNeedsARecordAhead)
{
    const COnsetMarks marks = marksAt({0, 100, 200, 300});
    const struct
    {
        std::int32_t position;
        int start;
        int expected;
    } cases[] = {
        {150, 0, 2},  // 100 and 200 lie equally far: the later one
        {120, 0, 1},  // the walk stops where the distance grows
        {120, 2, 2},  // the walk only goes onward from the start
        {50, 3, -1},  // start at the last record
        {50, 9, -1},  // start beyond it
        {290, 1, 3},  // runs to the end, position before the last record
        {300, 1, -1}, // runs to the end, position at the last record
        {400, 0, -1}, // runs to the end, position beyond it
    };
    // From start 0, position 120 lies 120, 20 and then 80 samples from the records, so the walk
    // ends at the third and answers 1.
    for (const auto& c : cases)
        EXPECT_EQ(marks.findNearest(c.position, c.start), c.expected) << c.position << " from " << c.start;
}

TEST(MarkLists, KeepInsertRemoveAndReplaceReshapeTheList)
{
    COnsetMarks marks = marksAt({1, 2, 3, 4});
    marks.keepLast(2);
    EXPECT_EQ(positionsOf(marks), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(marks.getCount(), 2);

    COnsetMarks two = marksAt({10, 30});
    EXPECT_EQ(two.insert(1, {20, 0.9f, 0.0f, 0.0f}), kitresult::ok);
    EXPECT_EQ(positionsOf(two), (std::vector<std::int32_t>{10, 20, 30}));
    // The list holds three records, so index 4 lies beyond even the place after the last one.
    EXPECT_EQ(two.insert(4, {}), kitresult::invalidArgument);
    EXPECT_EQ(two.distanceToNext(1), 10);
    two.removeLast();
    EXPECT_EQ(positionsOf(two), (std::vector<std::int32_t>{10, 20}));

    const MarkRecord replacement[] = {{7, 0.1f, 0.0f, 0.0f}};
    two.replaceAll(replacement, 1);
    EXPECT_EQ(positionsOf(two), (std::vector<std::int32_t>{7}));
}

TEST(MarkLists, ThresholdFiltersCountAndPositionsOfOnsetMarks)
{
    COnsetMarks marks;
    marks.append(10, 0.2f);
    marks.append(20, 0.8f);
    marks.append(30, 0.5f);
    marks.append(40, 0.9f);
    // The record at exactly 0.5 is expected to drop out: a value must exceed the threshold.
    marks.setThreshold(0.5f);
    EXPECT_EQ(positionsOf(marks), (std::vector<std::int32_t>{20, 40}));
    // Indexes count the records that pass, so 2 is out of range although four are stored.
    EXPECT_EQ(marks.getPosition(2), -1);

    CBeatMarks beats;
    beats.append(10, 0.2f);
    beats.setThreshold(0.5f);
    EXPECT_EQ(beats.getCount(), 1) << "beat marks do not filter";
}
