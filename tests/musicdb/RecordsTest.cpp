/*
 * Checks the in-memory helpers for track records: copying columns chosen by a bit mask, naming
 * columns by code, finding a tempo range and telling whether a filter is empty. No database is
 * opened. The copy tests go from one filled source record to a default one, so a field copied
 * without its bit stands out.
 */
#include "musicdb/records/TrackColumns.h"
#include "musicdb/records/TrackFilter.h"

#include <gtest/gtest.h>

namespace
{
// The ind_bpm of 999 does not fit the tempo, which would give 120, so a plain copy of the index
// field would be noticed.
tl::TrackMd sourceTrack()
{
    tl::TrackMd track;
    track.title = "Title";
    track.location = "/music/a.mp3";
    track.track_number = 7;
    track.is_part_of_c = true;
    track.bpm = 128.7f;
    track.ind_bpm = 999;
    return track;
}
} // namespace

TEST(CopyTrackColumns, OnlySelectedColumnsAreCopiedAndMetadataIsReported)
{
    // The result tells the caller whether metadata was among the columns: true for the title,
    // false for location, modification date and index columns, alone or combined as here.
    const struct
    {
        std::uint64_t mask;
        bool metadata;
    } cases[] = {
        {0, false},
        {trackColumnBit(TrackColumn::location), false},
        {trackColumnBit(TrackColumn::title), true},
        {trackColumnBit(TrackColumn::location) | trackColumnBit(TrackColumn::date_modified), false},
        {trackColumnBit(TrackColumn::ind_title) | trackColumnBit(TrackColumn::ind_bpm), false},
    };
    for (const auto& c : cases)
    {
        tl::TrackMd dst;
        EXPECT_EQ(copyTrackColumns(dst, sourceTrack(), c.mask), c.metadata) << c.mask;
        EXPECT_EQ(dst.title, (c.mask & trackColumnBit(TrackColumn::title)) ? "Title" : "");
        EXPECT_EQ(dst.location, (c.mask & trackColumnBit(TrackColumn::location)) ? "/music/a.mp3" : "");
        EXPECT_EQ(dst.ind_bpm, 0) << "index bits copy nothing";
    }
}

TEST(CopyTrackColumns, CompilationFlagAndTrackNumberAreSeparateColumns)
{
    tl::TrackMd dst;
    copyTrackColumns(dst, sourceTrack(), trackColumnBit(TrackColumn::is_part_of_c));
    EXPECT_TRUE(dst.is_part_of_c);
    EXPECT_EQ(dst.track_number, 0);

    tl::TrackMd other;
    copyTrackColumns(other, sourceTrack(), trackColumnBit(TrackColumn::track_number));
    EXPECT_FALSE(other.is_part_of_c);
    EXPECT_EQ(other.track_number, 7);
}

// The index drops the last digit and the fraction: 128.7 gives 12 tens and so 120, 9.9 gives 0,
// and 130 stays 130. It is set along with the tempo, without a bit of its own.
TEST(CopyTrackColumns, TempoSetsTheTempoIndexTruncatedToTens)
{
    for (const auto& [bpm, index] : {std::pair{128.7f, 120}, {9.9f, 0}, {130.0f, 130}})
    {
        auto src = sourceTrack();
        src.bpm = bpm;
        tl::TrackMd dst;
        EXPECT_TRUE(copyTrackColumns(dst, src, trackColumnBit(TrackColumn::bpm)));
        EXPECT_EQ(dst.bpm, bpm);
        EXPECT_EQ(dst.ind_bpm, index) << bpm;
    }
}

// The id column comes first in the table and has no code, so code 0 is the second column. With 46
// track columns the last code is 44.
TEST(ColumnNames, CodesAreColumnNumbersMinusOne)
{
    EXPECT_EQ(trackColumnName(0), "artist");
    EXPECT_EQ(trackColumnName(TrackColumn::discid), "discid");
    EXPECT_EQ(trackColumnName(44), "analysis_ver");
    EXPECT_EQ(mixColumnName(0), "name");
    EXPECT_EQ(mixColumnName(15), "preview_markers");
    EXPECT_EQ(caseColumnName(4), "image_id");
}

// Ranges are half-open: 110 lies on both borders and belongs to index 1 only, while 120 has no
// following range and gives -1.
TEST(FindBpmRange, UpperBoundBelongsToTheNextRange)
{
    const std::vector<BpmRange> ranges{{100.0f, 110.0f, 0}, {110.0f, 120.0f, 0}};
    EXPECT_EQ(findBpmRange(ranges, 100.0f), 0);
    EXPECT_EQ(findBpmRange(ranges, 110.0f), 1);
    EXPECT_EQ(findBpmRange(ranges, 120.0f), -1);
    EXPECT_EQ(findBpmRange(ranges, 99.9f), -1);
}

TEST(TrackFilter, AnyCriterionMakesItNonEmpty)
{
    TrackFilter filter;
    EXPECT_TRUE(filter.isEmpty());
    filter.excludedFlags = 8;
    EXPECT_FALSE(filter.isEmpty());
    TrackFilter withMix;
    withMix.mixIds.push_back(1);
    EXPECT_FALSE(withMix.isEmpty());
}
