/*
 * Pins the list of track columns and the table header built from it. The plain tests ask the
 * lookup functions for each column's name, width, justification and flags and compare the answers
 * with one expected list. The fixture tests let addTrackColumns fill an empty JUCE header, once
 * for the computer library and once for another repository, and read the columns and the sort back
 * from the header.
 */
#include "libraryviews/tracks/TrackViewColumns.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <gtest/gtest.h>

namespace
{
using Header = juce::TableHeaderComponent;

// One expected column. The ids run from 2 to 25 without a gap, so a column stands at index id - 2.
// Justification uses the JUCE flags, 1 for left and 2 for right.
struct ColumnRow
{
    int id;
    const char* name;
    int width;
    int justification;
    bool visible;
};

// The 24 columns as the tables show them, by id.
const ColumnRow expectedColumns[] = {
    {2, "title", 143, 1, true},          {3, "genre", 125, 1, true},        {4, "artist", 125, 1, true},
    {5, "album", 125, 1, true},          {6, "bpm", 44, 2, true},           {7, "play_time_secs", 44, 2, true},
    {8, "label", 125, 1, false},         {9, "track_number", 44, 2, false}, {10, "year", 44, 2, false},
    {11, "times_played", 100, 2, false}, {12, "last_played", 125, 1, false}, {13, "location", 90, 1, false},
    {14, "composer", 90, 1, false},      {15, "comments", 90, 1, false},    {16, "file_size", 90, 2, false},
    {17, "format", 90, 1, false},        {18, "rating", 44, 2, false},      {19, "bit_rate", 44, 2, false},
    {20, "sample_rate", 60, 2, false},   {21, "cue_point", 90, 2, false},   {22, "date_added", 125, 1, false},
    {23, "key", 44, 1, false},           {24, "producer", 90, 1, false},    {25, "remixer", 90, 1, false},
};

TEST(TrackViewColumns, EveryRowNamesItsColumnWidthJustificationAndVisibility)
{
    // Stops the test on a wrong size, because the loop indexes the real list up to 25 - 2 = 23.
    ASSERT_EQ(trackViewColumns().size(), std::size(expectedColumns));
    for (const auto& expected : expectedColumns)
    {
        SCOPED_TRACE(expected.id);
        const auto& row = trackViewColumns()[size_t(expected.id - 2)];
        EXPECT_EQ(trackColumnName(trackColumnKind(expected.id)), expected.name);
        EXPECT_EQ(row.width, expected.width);
        EXPECT_EQ(trackColumnJustification(expected.id), expected.justification);
        EXPECT_EQ(row.visibleByDefault, expected.visible);
        EXPECT_EQ(trackColumnTitle(expected.id), juce::String("track_") + expected.name);
    }
}

TEST(TrackViewColumns, HeaderFlagsMarkSortingVisibilityAndTheAlwaysShownTitle)
{
    // In JUCE's header flags 31 is visible 1, resizable 2, draggable 4, shown in the column menu 8
    // and sortable 16; a header that does not sort lacks the 16 and gives 15.
    EXPECT_EQ(trackColumnHeaderFlags(3, true, TrackColumn::artist, false), 31);
    EXPECT_EQ(trackColumnHeaderFlags(3, false, TrackColumn::artist, false), 15);
    // Column 4 shows the artist, which is the sort column here, so 32 for sorted forwards is
    // added. A descending sort adds 64 instead, even where clicking does not sort.
    EXPECT_EQ(trackColumnHeaderFlags(4, true, TrackColumn::artist, false), 31 | 32);
    EXPECT_EQ(trackColumnHeaderFlags(4, false, TrackColumn::artist, true), 15 | 64);
    // Column 8, the label, is hidden by default, so the visible bit 1 is taken out.
    EXPECT_EQ(trackColumnHeaderFlags(8, true, TrackColumn::artist, false), 31 & ~1);
    // Without the 8 the title is not offered in the column menu, so it cannot be switched off
    // there.
    EXPECT_EQ(trackColumnHeaderFlags(2, true, TrackColumn::title, true), (31 & ~8) | 64);
}

TEST(TrackViewColumns, IdsBelowTwoAreTheStatusColumn)
{
    for (int id : {1, 0, -3})
    {
        EXPECT_EQ(trackColumnKind(id), int(TrackColumn::count));
        // 36 is JUCE's centred, 4 for horizontal plus 32 for vertical.
        EXPECT_EQ(trackColumnJustification(id), 36);
    }
}

class TrackHeaderColumns : public RepositoryFixture
{
protected:
    // Headers are JUCE components and need its GUI system running while they exist.
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F(TrackHeaderColumns, ComputerHeaderHoldsAllColumnsWithTheirFlags)
{
    Header header;
    addTrackColumns(RepositoryHolder::getComputerRepository(), header, true, TrackColumn::genre, true);
    // The argument false counts hidden columns too; only seven less than all would not do here,
    // since the order of all 24 is checked.
    ASSERT_EQ(header.getNumColumns(false), 24);
    for (int index = 0; index < 24; ++index)
    {
        const auto& expected = expectedColumns[index];
        SCOPED_TRACE(expected.id);
        const int id = header.getColumnIdOfIndex(index, false);
        EXPECT_EQ(id, expected.id);
        EXPECT_EQ(header.getColumnName(id), juce::String("track_") + expected.name);
        EXPECT_EQ(header.getColumnWidth(id), expected.width);
        EXPECT_EQ(header.isColumnVisible(id), expected.visible);
    }
    EXPECT_EQ(header.getSortColumnId(), 3);
    EXPECT_FALSE(header.isSortedForwards());
}

TEST_F(TrackHeaderColumns, DeviceHeaderHasNoLocationColumn)
{
    // The computer repository is created first. The fixture's own repository is a different one,
    // so the header treats it as a device.
    RepositoryHolder::getComputerRepository();
    Header header;
    addTrackColumns(repository.get(), header, true, TrackColumn::title, false);
    // 24 columns less the location, id 13, whose index is then -1.
    EXPECT_EQ(header.getNumColumns(false), 23);
    EXPECT_EQ(header.getIndexOfColumnId(13, false), -1);
    EXPECT_EQ(header.getSortColumnId(), 2);
    EXPECT_TRUE(header.isSortedForwards());
}
} // namespace
