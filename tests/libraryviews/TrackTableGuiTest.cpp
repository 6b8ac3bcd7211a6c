// The computer track table of a 200-track library in a window of its own, driven by xdotool and
// judged from screenshots.
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/app/ProbeWindow.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace
{
// Only Beck (index 2) and Bee Gees (index 3) start with "be" when case is ignored; the typing test
// depends on that.
const char* const artists[] = {"Abba", "Air", "Beck", "Bee Gees", "Bjork", "Blur", "Cake", "Coldplay", "Daft Punk",
                               "Doves"};
constexpr int trackCount = 200;

// Whether a colour of the set is magenta within 10 in each channel.
bool holdsMagenta(const std::set<std::string>& colours)
{
    // The entries hold no alpha, so "ff" is put in front to make an opaque colour. The limit 245
    // is 255 less the 10 allowed, and an empty set gives false.
    for (const auto& hex : colours)
    {
        const auto colour = juce::Colour::fromString("ff" + hex);
        if (colour.getRed() >= 245 && colour.getGreen() <= 10 && colour.getBlue() >= 245)
            return true;
    }
    return false;
}

// Song n (from 0) is titled "song 000n" and sung by artists[n % 10]; every track's file is one
// second of sound, so that it opens as a clip.
class TrackTableGui : public testing::Test
{
protected:
    TrackTableGui()
    {
        // Marks the once-only repair of broken tracks as done, so that the flags written below
        // stay as they are.
        settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true);
        const auto flac = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("tone.flac");
        // One stereo file serves all the tracks, since every location below points to it.
        runTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", flac.getFullPathName().toStdString(), "synth", "1",
                        "sine", "440"});
        auto& library = *RepositoryHolder::getComputerRepository();
        {
            // All the inserts share one transaction, and the inner scope ends it before the view
            // is built on the library.
            ScopedTransaction transaction(library);
            for (int n = 0; n < trackCount; ++n)
            {
                tl::TrackMd track;
                // Padding to four digits makes the text order equal the number order: without it
                // "song 10" would sort before "song 2".
                track.title = "song " + juce::String(n).paddedLeft('0', 4);
                track.artist = artists[n % 10];
                track.album = "album " + juce::String(n % 7);
                track.location = flac.getFullPathName();
                track.bpm = 120.0f;
                track.track_flags = 2;
                library.insertTrack(transaction, track);
            }
            transaction.commit();
        }
        view = parts.makeComputerView(library);
        view->setSort(TrackColumn::title, false);
        window.addAndMakeVisible(*view);
        view->setBounds(window.getLocalBounds());
        windowId = window.show();
    }
    ~TrackTableGui() override
    {
        // The view refers to the library obtained from the repository holder, so it has to go
        // before the holder does.
        view.reset();
        RepositoryHolder::deleteInstance();
    }

    juce::TableListBox& listBox() { return view->getTrackTable()->getTableListBox(); }
    // The cell of a row in window coordinates.
    juce::Rectangle<int> cellOf(int trackColumn, int row)
    {
        // The search has no upper end, so trackColumn must be one that some id from
        // firstTrackColumnId on stands for.
        int columnId = firstTrackColumnId;
        while (trackColumnKind(columnId) != trackColumn)
            ++columnId;
        // The cell comes back relative to the list box, so the position of the list box in the
        // window is added to it.
        const auto cell = listBox().getCellPosition(columnId, row, true);
        return cell + window.getLocalPoint(&listBox(), juce::Point<int>());
    }
    // The read lock lasts only for the lookup; the shared pointer keeps the record alive for the
    // caller afterwards.
    std::shared_ptr<tl::TrackMd> recordOf(juce::int64 trackId)
    {
        MusicRepository::ReadLock lock(view->getRepository());
        return view->getTrack(lock, trackId);
    }

    // Declared first, so it is constructed before the window and the view and destroyed after
    // them.
    WindowTestProcess process;
    probe_window::DefaultLook look;
    RecordingMessageBoxes boxes; // a track that fails to open would show a box
    TrackViewParts parts;
    probe_window::ProbeWindow window{"Track table probe", {40, 40, 900, 500}};
    std::unique_ptr<ComputerTrackLibraryComponent> view;
    std::string windowId;
};

TEST_F(TrackTableGui, ClickingAnArtistPaintsItMagentaInTheFilteredRowsOnly)
{
    // Row 3 is "song 0003", sung by artists[3], the Bee Gees. Eight pixels in from the left edge
    // hits the text.
    const auto artistCell = cellOf(TrackColumn::artist, 3);
    xtools::click(windowId, artistCell.getX() + 8, artistCell.getCentreY());
    probe_window::letMessagesRun(500);
    ASSERT_EQ(view->getFilter().artists, juce::StringArray("Bee Gees"));
    // 200 songs over ten artists leave 20 rows.
    ASSERT_EQ(view->getRowCount(), trackCount / 10);

    const std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "table.png";
    xtools::screenshot(file);
    const auto origin = xtools::windowGeometry(windowId);
    // Screenshots use screen coordinates, so the origin of the window is added. Two pixels are cut
    // off at the top and bottom to keep the neighbouring rows out of the sample.
    const auto onScreen = [&](juce::Rectangle<int> cell) {
        return cell.reduced(0, 2) + juce::Point<int>(origin.x, origin.y);
    };
    for (int row = 0; row < view->getRowCount(); ++row)
    {
        const auto artist = cellOf(TrackColumn::artist, row);
        // A row that reaches below the list box is not wholly in the screenshot, so the check ends
        // at the first such row.
        if (artist.getBottom() > window.getLocalArea(&listBox(), listBox().getLocalBounds()).getBottom())
            break;
        EXPECT_TRUE(holdsMagenta(probe_window::coloursOf(file, onScreen(artist)))) << "row " << row;
        EXPECT_FALSE(holdsMagenta(probe_window::coloursOf(file, onScreen(cellOf(TrackColumn::title, row)))))
            << "row " << row;
        EXPECT_FALSE(holdsMagenta(probe_window::coloursOf(file, onScreen(cellOf(TrackColumn::album, row)))))
            << "row " << row;
    }
}

TEST_F(TrackTableGui, TypingBeAfterAClickBesideAnArtistAndReturnPlaysTheFirstBeArtistInTheSort)
{
    const auto artistCell = cellOf(TrackColumn::artist, 0);
    // Six pixels from the right edge lies past the short name "Abba", so the click sets no filter
    // but still lets the typing search the artists.
    xtools::click(windowId, artistCell.getRight() - 6, artistCell.getCentreY());
    probe_window::letMessagesRun();
    EXPECT_TRUE(view->getFilter().artists.isEmpty()) << "the click lay beside the text";
    probe_window::type(windowId, "be");
    probe_window::letMessagesRun();
    xtools::key(windowId, "Return");
    probe_window::letMessagesRun(1000);

    juce::int64 firstBe = -1;
    // The rows are walked in the order of the sort, so the first hit is song 2 by Beck, ahead of
    // song 3 by the Bee Gees.
    for (const auto id : view->getRows())
        if (recordOf(id)->artist.startsWithIgnoreCase("be"))
        {
            firstBe = id;
            break;
        }
    EXPECT_EQ(recordOf(firstBe)->title, "song 0002");
    EXPECT_EQ(view->getSelectedTrackIds(), std::vector<juce::int64>{firstBe});
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().title;
    ASSERT_FALSE(parts.player.loads.empty());
    EXPECT_EQ(parts.player.loads.back(), firstBe);
}
} // namespace
