/*
 * Checks the rules that turn a click on a table cell into filter values. One function decides from
 * pixel positions whether the click hit the cell's text, another toggles the clicked track's value
 * in the list of its column, and a third merges pending values into an existing filter. They work
 * directly on a TrackFilter, so the tests need no view, database or message loop, and each test
 * reads the lists back after the calls.
 */
#include "libraryviews/tracks/TrackFilterClicks.h"
#include "musicdb/records/TrackColumns.h"

#include <gtest/gtest.h>

namespace
{
TEST(TrackFilterClicks, TheTextSpanOfAClickIsShiftedTowardsTheTextsOwnEdge)
{
    struct Case
    {
        int x;
        int justification;
        bool hits;
    };
    // A cell from 100 to 200 with text 40 wide: left text counts from 103 to 143, right text from 155
    // to 195, both ends included.
    const Case cases[] = {{102, 1, false}, {103, 1, true}, {143, 1, true}, {144, 1, false},
                          {154, 2, false}, {155, 2, true}, {195, 2, true}, {196, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(clickHitsCellText(c.x, 100, 200, 40, c.justification), c.hits) << c.x << " " << c.justification;
}

TEST(TrackFilterClicks, AValueIsAddedThenRemovedWithCtrlOrEmptiesItsListWithout)
{
    tl::TrackMd first, second;
    first.genre = "House";
    second.genre = "house";
    TrackFilter filter;
    EXPECT_TRUE(toggleClickedValue(filter, first, TrackColumn::genre, false));
    EXPECT_TRUE(toggleClickedValue(filter, second, TrackColumn::genre, false));
    EXPECT_EQ(filter.genres, juce::StringArray({"House", "house"})) << "values compare case-sensitively";
    // Ctrl takes out the clicked value alone, so "house" stays although it differs from "House"
    // only in case.
    toggleClickedValue(filter, first, TrackColumn::genre, true);
    EXPECT_EQ(filter.genres, juce::StringArray("house"));
    // "House" is no longer listed, so this click adds it again. The next click hits the listed
    // "house" without Ctrl and empties the whole list, "House" included.
    toggleClickedValue(filter, first, TrackColumn::genre, false);
    toggleClickedValue(filter, second, TrackColumn::genre, false);
    EXPECT_TRUE(filter.genres.isEmpty());
}

TEST(TrackFilterClicks, NumbersDateBucketsKeysAndTemposGoToTheirOwnLists)
{
    tl::TrackMd track;
    track.year = 1999;
    track.rating = 4;
    track.bit_rate = 320;
    // The 12345 past the bucket's start must not reach the filter: it stores the start itself, 3 *
    // dateBucketLength, so that tracks added within the same bucket share one value.
    track.date_added = 3 * dateBucketLength + 12345;
    track.key = "a";
    track.bpm = 128.0f;
    TrackFilter filter;
    for (const int column : {TrackColumn::year, TrackColumn::rating, TrackColumn::bit_rate, TrackColumn::date_added,
                             TrackColumn::key, TrackColumn::bpm})
        EXPECT_TRUE(toggleClickedValue(filter, track, column, false)) << column;
    EXPECT_FALSE(toggleClickedValue(filter, track, TrackColumn::title, false)) << "titles do not filter";
    EXPECT_EQ(filter.years, std::vector<int>{1999});
    EXPECT_EQ(filter.ratings, std::vector<int>{4});
    EXPECT_EQ(filter.bitRates, std::vector<int>{320});
    EXPECT_EQ(filter.dates, std::vector<juce::int64>{3 * dateBucketLength});
    // The track's key "a" enters the filter in the spelling "Am".
    EXPECT_EQ(filter.keys, juce::StringArray("Am"));
    ASSERT_EQ(filter.bpmRanges.size(), 1u);
    // A tempo becomes a range of 5 to either side: 128 - 5 = 123 and 128 + 5 = 133.
    EXPECT_EQ(filter.bpmRanges[0].low, 123.0f);
    EXPECT_EQ(filter.bpmRanges[0].high, 133.0f);

    track.bpm = 130.0f;
    toggleClickedValue(filter, track, TrackColumn::bpm, true);
    EXPECT_TRUE(filter.bpmRanges.empty()) << "130 lies in the range of 128, which Ctrl removes";
}

TEST(TrackFilterClicks, PendingValuesJoinTheFilterBesideItsAvailabilityRule)
{
    TrackFilter filter;
    filter.artists.add("Abba");
    // Only the value lists of the pending filter are merged. Its own excludedFlags is left at the
    // default and must not replace this 12.
    filter.excludedFlags = 12;
    TrackFilter pending;
    pending.artists.add("Beck");
    pending.years.push_back(2001);
    pending.bpmRanges.push_back({100.0f, 110.0f});
    appendFilterValues(filter, pending);
    EXPECT_EQ(filter.artists, juce::StringArray({"Abba", "Beck"}));
    EXPECT_EQ(filter.years, std::vector<int>{2001});
    EXPECT_EQ(filter.bpmRanges.size(), 1u);
    EXPECT_EQ(filter.excludedFlags, 12);
}
} // namespace
