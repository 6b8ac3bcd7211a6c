/*
 * Checks which text and colour paintTrackCell() really draws, using a renderer that records glyphs
 * instead of looking at pixels. A table of cases edits a fresh analysed record, paints one column
 * with a chosen set of inputs and compares the recorded pair. A second test paints the same record
 * before and after its volume is removed from the process-wide dictionary.
 */
#include "app/VantrelleLookAndFeel.h"
#include "foundation/files/ResourceFiles.h"
#include "libraryviews/tracks/TrackCellPainter.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/libraryviews/support/TrackCellExpectations.h"
#include "tests/support/RecordingTextRenderer.h"

#include <gtest/gtest.h>

namespace
{
// The inputs of paintTrackCell besides the record.
struct CellInputs
{
    TrackFilter filter;
    bool hot = false;
    bool playing = false;
    int number = 0;
};

// Cells painted as a table paints them (dark background, font 11, the table's text colour), with
// the program's look, into an image whose renderer records the glyphs.
class TrackCellPainting : public testing::Test
{
protected:
    TrackCellPainting() { juce::LookAndFeel::setDefaultLookAndFeel(&look); }
    // Clears the default look while the member it points to is still alive.
    ~TrackCellPainting() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    // The text and colour the cell's glyphs were drawn with.
    std::pair<juce::String, juce::Colour> paint(const tl::TrackMd& track, int columnId, const CellInputs& inputs = {})
    {
        juce::Image image(juce::Image::RGB, 600, 17, true);
        RecordingTextRenderer renderer(image);
        {
            // The Graphics ends with this block, before the recorded text and colour are read from
            // the renderer.
            juce::Graphics g(renderer);
            g.fillAll(juce::Colour(0xff181818));
            g.setFont(11.0f);
            g.setColour(cellexpect::tableText);
            // The record is copied into a new shared pointer, so the caller's track can be edited
            // and painted again without affecting earlier calls.
            paintTrackCell(g, std::make_shared<tl::TrackMd>(track), 0, inputs.filter, inputs.hot, inputs.playing,
                           false, columnId, 600, 17, inputs.number);
        }
        return {renderer.text(), renderer.colour()};
    }

    // Declared before look because members are built in order: JUCE is initialised before the look
    // exists and shut down after it is gone.
    juce::ScopedJuceInitialiser_GUI gui;
    VantrelleLookAndFeel look;
};

TEST_F(TrackCellPainting, CellsPaintTheirTextsInTheRowsColours)
{
    CellInputs playingWithFilter;
    playingWithFilter.playing = true;
    playingWithFilter.filter.genres.add("house");
    // The artist filter holds the text of the title, "song". The title cell must stay white all
    // the same, which shows that a filter value counts for its own column and not for equal text
    // elsewhere.
    playingWithFilter.filter.artists.add("song");
    CellInputs hot;
    hot.hot = true;
    CellInputs numbered;
    numbered.number = 7;
    CellInputs dateFilter;
    // The filter date lies 10 past the start of bucket 30, so a match cannot come from comparing
    // the dates for equality.
    dateFilter.filter.dates = {51000000LL * 30 + 10};
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*edit)(tl::TrackMd&);
        int columnId;
        // Points at one of the local inputs above, which must therefore outlive the table.
        const CellInputs* inputs;
        // nullptr means that some text must appear but its wording is not checked, as for the
        // dates. An empty string means that nothing may be drawn.
        const char* text;
        juce::Colour colour;
    };
    const CellInputs plain;
    // The flags are sums of bits: 3 is 2 + 1, 6 is 2 + 4 and 10 is 2 + 8. Unreadable and missing
    // tracks share the mark "!" but differ in colour, grey against the table's own. The file size
    // is shown in units of 1048576 bytes, so 1572864 gives 1.5. One date bucket is 51000000 wide:
    // 1530000000 to 1580999999 match the filter and 1581000000 is the first that does not.
    const Case cases[] = {
        {"3 of 12", [](tl::TrackMd& t) { t.track_number = 3; t.number_of_tracks = 12; }, cellexpect::trackNumber, &plain, "3/12", cellexpect::tableText},
        {"3 of 0", [](tl::TrackMd& t) { t.track_number = 3; }, cellexpect::trackNumber, &plain, "3", cellexpect::tableText},
        {"0 of 12", [](tl::TrackMd& t) { t.number_of_tracks = 12; }, cellexpect::trackNumber, &plain, "", {}},
        {"bpm 0", [](tl::TrackMd& t) { t.bpm = 0.0f; }, cellexpect::bpm, &plain, "", {}},
        {"tempo failed", [](tl::TrackMd& t) { t.track_flags = 3; }, cellexpect::bpm, &plain, "?", cellexpect::tableText},
        {"file size", [](tl::TrackMd& t) { t.file_size = 1572864; }, cellexpect::fileSize, &plain, "1.5", cellexpect::tableText},
        {"status number", [](tl::TrackMd&) {}, cellexpect::status, &numbered, "7", cellexpect::tableText},
        {"unreadable", [](tl::TrackMd& t) { t.track_flags = 6; }, cellexpect::status, &numbered, "!", cellexpect::grey},
        {"missing", [](tl::TrackMd& t) { t.track_flags = 10; }, cellexpect::status, &numbered, "!", cellexpect::tableText},
        {"sample music", [](tl::TrackMd& t) { t.location = getBundledMusicFolder() + "/demo.mp3"; }, cellexpect::location, &plain, "", {}},
        {"playing title", [](tl::TrackMd&) {}, cellexpect::title, &playingWithFilter, "song", cellexpect::white},
        {"playing artist", [](tl::TrackMd&) {}, cellexpect::artist, &playingWithFilter, "artist", cellexpect::white},
        {"playing filter value", [](tl::TrackMd&) {}, cellexpect::genre, &playingWithFilter, "house", cellexpect::magenta},
        {"unanalysed", [](tl::TrackMd& t) { t.track_flags = 0; }, cellexpect::artist, &plain, "artist", cellexpect::grey},
        {"hot artist", [](tl::TrackMd&) {}, cellexpect::artist, &hot, "artist", cellexpect::magenta},
        {"hot title", [](tl::TrackMd&) {}, cellexpect::title, &hot, "song", cellexpect::tableText},
        {"bucket start", [](tl::TrackMd& t) { t.date_added = 51000000LL * 30; }, cellexpect::dateAdded, &dateFilter, nullptr, cellexpect::magenta},
        {"bucket end", [](tl::TrackMd& t) { t.date_added = 51000000LL * 31 - 1; }, cellexpect::dateAdded, &dateFilter, nullptr, cellexpect::magenta},
        {"next bucket", [](tl::TrackMd& t) { t.date_added = 51000000LL * 31; }, cellexpect::dateAdded, &dateFilter, nullptr, cellexpect::tableText},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new record for each case keeps one edit from leaking into the next.
        auto track = cellexpect::analysedTrack();
        c.edit(track);
        const auto [text, colour] = paint(track, c.columnId, *c.inputs);
        if (c.text != nullptr)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_TRUE(text.isNotEmpty());
        // Where no text is expected the colour is the default juce::Colour, since no glyph set
        // another.
        EXPECT_EQ(colour, c.colour) << colour.toDisplayString(true);
    }
}

TEST_F(TrackCellPainting, ATrackOfAVolumeThatWentShowsQuestionMarks)
{
    const auto stick = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("stick");
    stick.createDirectory();
    auto& volumes = DiscIdDictionary::getInstance();
    ASSERT_TRUE(volumes.addVolumes({stick.getFullPathName()}));
    auto track = cellexpect::analysedTrack();
    // The discid is the path registered as a volume just above, which ties the record to the
    // stick.
    track.discid = stick.getFullPathName();
    track.location = stick.getChildFile("song.mp3").getFullPathName();
    CellInputs numbered;
    numbered.number = 4;
    // While the volume is registered the cells look ordinary: the row number, the bare path and
    // the tempo.
    EXPECT_EQ(paint(track, cellexpect::status, numbered).first, "4");
    EXPECT_EQ(paint(track, cellexpect::location).first, track.location);
    EXPECT_EQ(paint(track, cellexpect::bpm).first, "128");

    // Only the dictionary changes here, not the record, so the question marks below come from a
    // lookup made while painting.
    ASSERT_TRUE(volumes.removeVolumes({stick.getFullPathName()}));
    EXPECT_EQ(paint(track, cellexpect::status, numbered).first, "?");
    EXPECT_EQ(paint(track, cellexpect::location).first, "?" + track.location);
    EXPECT_EQ(paint(track, cellexpect::bpm).first, "128") << "the tempo stays known while the file is away";
}
} // namespace
