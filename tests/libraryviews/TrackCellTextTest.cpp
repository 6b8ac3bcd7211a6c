/*
 * Checks the text, colour and justification that describeTrackCell() works out for a cell, without
 * painting anything. The tests start from the same analysed record, change the fields or the row
 * state that matter, and ask for one column through cell(). Between them they cover number
 * formats, marks for tracks that cannot be used, date buckets and the order in which row colours
 * and highlights win.
 */
#include "foundation/files/ResourceFiles.h"
#include "libraryviews/tracks/TrackCellText.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/libraryviews/support/TrackCellExpectations.h"

#include <gtest/gtest.h>

namespace
{
using cellexpect::analysedTrack;
using cellexpect::artist;
using cellexpect::bpm;
using cellexpect::dateAdded;
using cellexpect::fileSize;
using cellexpect::genre;
using cellexpect::grey;
using cellexpect::location;
using cellexpect::magenta;
using cellexpect::status;
using cellexpect::tableText;
using cellexpect::title;
using cellexpect::trackNumber;
using cellexpect::white;

// With the default state the row is neither hot nor playing and has no filter, so what remains
// comes from the record and the column.
TrackCellText cell(const tl::TrackMd& track, int columnId, TrackCellState state = {})
{
    return describeTrackCell(track, state, columnId, tableText);
}

TEST(TrackCellText, NumbersFollowTheirColumnsRules)
{
    struct Case
    {
        const char* what;
        void (*edit)(tl::TrackMd&);
        int columnId;
        const char* text;
    };
    // Some cases show which rule wins. A failed tempo gives "?" even at 0 bpm, where a plain 0
    // gives an empty cell. A track with flag 8 on a volume that is not there shows "?" rather than
    // the "!" of a missing file. A track number without a total drops the slash, and a total
    // without a track number shows nothing.
    const Case cases[] = {
        {"3 of 12", [](tl::TrackMd& t) { t.track_number = 3; t.number_of_tracks = 12; }, trackNumber, "3/12"},
        {"3 of 0", [](tl::TrackMd& t) { t.track_number = 3; }, trackNumber, "3"},
        {"0 of 12", [](tl::TrackMd& t) { t.number_of_tracks = 12; }, trackNumber, ""},
        {"bpm 0", [](tl::TrackMd& t) { t.bpm = 0.0f; }, bpm, ""},
        {"bpm rounds", [](tl::TrackMd&) {}, bpm, "128"},
        {"tempo failed", [](tl::TrackMd& t) { t.track_flags = 3; }, bpm, "?"},
        {"tempo failed at 0", [](tl::TrackMd& t) { t.track_flags = 1; t.bpm = 0.0f; }, bpm, "?"},
        {"file size", [](tl::TrackMd& t) { t.file_size = 1572864; }, fileSize, "1.5"},
        {"no file size", [](tl::TrackMd&) {}, fileSize, ""},
        {"status number", [](tl::TrackMd&) {}, status, "7"},
        {"unreadable", [](tl::TrackMd& t) { t.track_flags = 6; }, status, "!"},
        {"missing", [](tl::TrackMd& t) { t.track_flags = 10; }, status, "!"},
        {"offline disc", [](tl::TrackMd& t) { t.discid = "/media/gone"; t.track_flags = 8; }, status, "?"},
        {"offline location", [](tl::TrackMd& t) { t.discid = "/media/gone"; }, location, "?/music/song.mp3"},
        {"location", [](tl::TrackMd&) {}, location, "/music/song.mp3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto track = analysedTrack();
        c.edit(track);
        TrackCellState state;
        // Passed in all cases though just the status column prints it, and there a mark takes its
        // place.
        state.number = 7;
        EXPECT_EQ(cell(track, c.columnId, state).text, c.text);
    }
}

TEST(TrackCellText, SampleMusicHasNoLocationText)
{
    auto track = analysedTrack();
    // The folder is put in upper case to show that the sample music is recognised whatever the
    // case of its path.
    track.location = getBundledMusicFolder().toUpperCase() + "/demo.mp3";
    EXPECT_EQ(cell(track, location).text, "");
}

TEST(TrackCellText, StatusMarksAreCentredAndNumbersRight)
{
    auto track = analysedTrack();
    TrackCellState state;
    state.number = 4;
    EXPECT_EQ(cell(track, status, state).justification, juce::Justification::right);
    // Flag 8 replaces the row number by a mark, and the alignment changes with it.
    track.track_flags = 8;
    EXPECT_EQ(cell(track, status, state).justification, juce::Justification::centred);
}

TEST(TrackCellText, DateAddedValuesOfOneBucketHighlightTogether)
{
    TrackFilter filter;
    // Bucket 30 runs from 1530000000 to 1580999999. The filter value 1530000010 lies inside it,
    // and both ends must light up although neither equals it.
    filter.dates = {51000000LL * 30 + 10};
    TrackCellState state;
    // The state keeps a pointer, so the filter has to outlive it.
    state.filter = &filter;
    auto track = analysedTrack();
    for (juce::int64 date : {51000000LL * 30, 51000000LL * 31 - 1})
    {
        track.date_added = date;
        EXPECT_EQ(cell(track, dateAdded, state).colour, magenta) << date;
    }
    // The first value of bucket 31, one past the last match, falls back to the table's colour.
    track.date_added = 51000000LL * 31;
    EXPECT_EQ(cell(track, dateAdded, state).colour, tableText);
}

TEST(TrackCellText, RowColoursAndFilterHighlights)
{
    TrackFilter filter;
    filter.genres.add("house");
    // The record's tempo shows as 128, inside this range, so the tempo cell matches as the genre
    // cell does.
    filter.bpmRanges.push_back({120.0f, 130.0f});
    TrackCellState playing;
    playing.playing = true;
    playing.filter = &filter;
    const auto track = analysedTrack();
    // Playing turns the row white, but a cell whose value is in the filter keeps its magenta.
    EXPECT_EQ(cell(track, title, playing).colour, white);
    EXPECT_EQ(cell(track, artist, playing).colour, white);
    EXPECT_EQ(cell(track, genre, playing).colour, magenta);
    EXPECT_EQ(cell(track, bpm, playing).colour, magenta);

    auto unanalysed = analysedTrack();
    unanalysed.track_flags = 0;
    EXPECT_EQ(cell(unanalysed, artist).colour, grey);
    auto unreadable = analysedTrack();
    // Flags 6 contain the analysed bit 2, yet the row is grey: being unreadable is enough.
    unreadable.track_flags = 6;
    EXPECT_EQ(cell(unreadable, title).colour, grey);
    EXPECT_EQ(cell(track, artist).colour, tableText);
}

TEST(TrackCellText, HotCellsOfFilterColumnsTurnMagentaButNeverTheTitle)
{
    TrackCellState hot;
    hot.hot = true;
    const auto track = analysedTrack();
    EXPECT_EQ(cell(track, artist, hot).colour, magenta);
    EXPECT_EQ(cell(track, title, hot).colour, tableText);
    TrackFilter filter;
    // Adds everything that might colour the title: hot, playing and an artist filter with the same
    // text. Playing alone decides, so the title is white.
    filter.artists.add("song");
    hot.filter = &filter;
    hot.playing = true;
    EXPECT_EQ(cell(track, title, hot).colour, white);
}
} // namespace
