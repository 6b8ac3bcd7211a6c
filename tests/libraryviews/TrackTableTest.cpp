/*
 * Drives the track table of a computer view by calling its mouse, key and sort handlers directly,
 * and checks what the view then filters, sorts, selects and plays. The fixture writes seven songs
 * to a repository before it builds the view, and the tests name a song by its index in that list,
 * not by its row. A click or key goes into the table, and the outcome is read back from the view,
 * from recorded menus or from a query on the database. A device view is made in one test, to show
 * that it opens no menu.
 */
#include "app/VantrelleLookAndFeel.h"
#include "exchange/drag/DragDescriptions.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "mixmodel/transport/PositionAudioProcess.h"
#include "tests/libraryviews/support/LargeLibrary.h"
#include "tests/libraryviews/support/TableEvents.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/IdleSequencer.h"
#include "tests/support/RecordingBoxesAndMenus.h"

#include <gtest/gtest.h>

namespace
{
// One line of test data. Its index in songs is also the index of its track id in the fixture's
// ids, which clickCell and idsOf rely on.
struct Song
{
    const char* title;
    const char* artist;
    const char* album;
    float bpm;
    int flags;
};

// Title, artist, album, tempo and flags; every artist but one starts with a different letter pair.
const Song songs[] = {
    {"t1", "Abba", "Gold", 128.0f, 2},      {"t2", "Beck", "Odelay", 130.0f, 6},
    {"t3", "Bee Gees", "Main Course", 100.0f, 2}, {"t4", "Bjork", "Post", 126.0f, 2},
    {"t5", "Abba", "Arrival", 140.0f, 10},  {"t6", "Coldplay", "Parachutes", 132.0f, 2},
    {"t7", "Beck", "Sea Change", 133.0f, 2},
};

// The id of the table column that shows a tracks column.
int columnIdOf(int trackColumn)
{
    // The result 0 means that no column in the range shows it; a JUCE table header does not accept
    // 0 as a column id.
    for (int id = firstTrackColumnId; id <= lastTrackColumnId; ++id)
        if (trackColumnKind(id) == trackColumn)
            return id;
    return 0;
}

// A computer track view of the songs, 900 x 400, sorted by title.
class TrackTable : public RepositoryFixture, public TrackViewParts
{
protected:
    TrackTable()
    {
        // Set before the view is made, so that its components start out with this look.
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        for (const auto& song : songs)
        {
            auto track = makeTrack(song.title);
            track.artist = song.artist;
            track.album = song.album;
            track.bpm = song.bpm;
            track.track_flags = song.flags;
            ids.push_back(addTrack(track));
        }
        // The flags stay as written: the once-only repair of broken tracks has been done.
        settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true);
        view = makeComputerView(*repository);
        // Without a size there would be no rows on screen for the record cache and no room for the
        // header columns whose positions the clicks use.
        view->setSize(900, 400);
        view->setSort(TrackColumn::title, false);
        view->clearFilter();
        view->refreshList();
    }
    ~TrackTable() override
    {
        // The view goes while the look still exists. The default is then cleared, because it would
        // otherwise point to a member about to be destroyed.
        view.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    TrackTableComponent& table() { return *view->getTrackTable(); }
    juce::TableHeaderComponent& header() { return table().getTableListBox().getHeader(); }
    // The rectangle comes from the header, so only its x and width apply to a row's cell. The
    // lookup counts visible columns only, so a hidden column has no position here.
    juce::Rectangle<int> cell(int trackColumn)
    {
        return header().getColumnPosition(header().getIndexOfColumnId(columnIdOf(trackColumn), true));
    }
    // An id that is not listed gives the number of rows, one past the last row, so callers should
    // pass a listed song.
    int rowOf(juce::int64 id)
    {
        const auto rows = view->getRows();
        return int(std::find(rows.begin(), rows.end(), id) - rows.begin());
    }
    // A click on the cell of the song (index into songs) at x within the cell (negative: from its right).
    void clickCell(size_t song, int trackColumn, int x, juce::ModifierKeys mods = leftButton)
    {
        const auto area = cell(trackColumn);
        const int at = x >= 0 ? area.getX() + x : area.getRight() + x;
        // The row is looked up at the time of the click, so a song can still be named by its index
        // after a filter has moved it to another row.
        table().cellClicked(rowOf(ids[song]), columnIdOf(trackColumn), mouseEventAt(table(), at, 5, mods));
    }
    // The order of the indexes is kept, so the result can be compared with a list of rows as well
    // as with a selection.
    std::vector<juce::int64> idsOf(std::initializer_list<size_t> indexes)
    {
        std::vector<juce::int64> result;
        for (const auto index : indexes)
            result.push_back(ids[index]);
        return result;
    }

    VantrelleLookAndFeel look;
    std::vector<juce::int64> ids;
    std::unique_ptr<ComputerTrackLibraryComponent> view;
};

TEST_F(TrackTable, ClickingAnArtistShowsOnlyItsTracksAndClickingItAgainShowsAll)
{
    clickCell(0, TrackColumn::artist, 5);
    EXPECT_EQ(view->getFilter().artists, juce::StringArray("Abba"));
    EXPECT_EQ(view->getRows(), idsOf({0, 4}));
    // Song 0 is still listed under its own filter, so the same cell can be clicked again, and the
    // second click takes the artist out.
    clickCell(0, TrackColumn::artist, 5);
    EXPECT_TRUE(view->getFilter().artists.isEmpty());
    EXPECT_EQ(view->getRows().size(), std::size(songs));
}

TEST_F(TrackTable, CtrlClicksCollectArtistsThatApplyWhenCtrlIsReleased)
{
    // The table is told that Ctrl is down before the clicks come. The later call without modifiers
    // stands for the release, which hands the collected artists to the view.
    table().modifierKeysChanged(juce::ModifierKeys::ctrlModifier);
    clickCell(0, TrackColumn::artist, 5, ctrlLeftButton);
    clickCell(5, TrackColumn::artist, 5, ctrlLeftButton);
    EXPECT_EQ(view->getRows().size(), std::size(songs)) << "nothing applies while Ctrl is down";
    // The effective filter already holds the artists collected so far, while the rows still follow
    // the view's own filter.
    EXPECT_EQ(table().getEffectiveFilter().artists, juce::StringArray({"Abba", "Coldplay"}));

    table().modifierKeysChanged(juce::ModifierKeys());
    EXPECT_EQ(view->getFilter().artists, juce::StringArray({"Abba", "Coldplay"}));
    // Songs 0 and 4 are by Abba and song 5 is by Coldplay.
    EXPECT_EQ(view->getRows(), idsOf({0, 4, 5}));
    EXPECT_FALSE(table().hasSelection());
}

TEST_F(TrackTable, AClickBesideALeftJustifiedTextChangesNothing)
{
    // Ten pixels in from the right edge is past the end of "Abba" in this column.
    clickCell(0, TrackColumn::artist, -10);
    EXPECT_TRUE(view->getFilter().artists.isEmpty());
    EXPECT_EQ(view->getRows().size(), std::size(songs));
}

TEST_F(TrackTable, ABpmClickFiltersTenBeatsAroundItAndAPlainClickInsideEmptiesTheRanges)
{
    // The tempo is right-justified, so its digits are reached from the right edge of the cell.
    clickCell(0, TrackColumn::bpm, -6);
    ASSERT_EQ(view->getFilter().bpmRanges.size(), 1u);
    // The clicked song has 128 bpm: 128 - 5 = 123 and 128 + 5 = 133.
    EXPECT_EQ(view->getFilter().bpmRanges[0].low, 123.0f);
    EXPECT_EQ(view->getFilter().bpmRanges[0].high, 133.0f);
    // 126, 128, 130 and 132 lie within; 133 is the excluded upper bound.
    EXPECT_EQ(view->getRows(), idsOf({0, 1, 3, 5}));

    // Song 1 has 130 bpm, which lies between 123 and 133, so the click empties the ranges instead
    // of setting 125 to 135.
    clickCell(1, TrackColumn::bpm, -6);
    EXPECT_TRUE(view->getFilter().bpmRanges.empty());
    EXPECT_EQ(view->getRows().size(), std::size(songs));
}

TEST_F(TrackTable, SortingByTheStatusColumnOrdersByFlagsThenArtistAlbumNumberAndTitle)
{
    table().sortOrderChanged(statusColumnId, true);
    EXPECT_EQ(view->getSortColumn(), TrackColumn::track_flags);
    EXPECT_FALSE(view->isSortDescending());
    const auto expected = idLines(
        tool("SELECT track_id FROM tracks ORDER BY track_flags, artist, album, track_number, title;"));
    EXPECT_EQ(view->getRows(), expected);
    // Five songs have flags 2 and follow by artist: Abba, Beck, Bee Gees, Bjork, Coldplay. Then
    // come song 1 with flags 6 and song 4 with flags 10.
    EXPECT_EQ(expected, idsOf({0, 6, 2, 3, 5, 1, 4}));
}

TEST_F(TrackTable, TypingInTheArtistColumnSelectsTheFirstMatchInTheSortAndSpaceGoesOnOutsideARun)
{
    // A result of false leaves the key to others; with nothing typed yet the table does not take
    // the space.
    EXPECT_FALSE(table().keyPressed(juce::KeyPress(' ', {}, ' '), nullptr)) << "the space bar plays or pauses";
    const auto artistX = cell(TrackColumn::artist).getCentreX();
    // Pressing the mouse on the header above the artist column makes it the column that the typed
    // letters search.
    table().mouseDown(mouseEventAt(header(), artistX, 5, leftButton));
    EXPECT_TRUE(table().keyPressed(juce::KeyPress('b', {}, 'b'), nullptr));
    EXPECT_TRUE(table().keyPressed(juce::KeyPress('e', {}, 'e'), nullptr));
    // Sorted by title, Beck's "t2" comes before Bee Gees' "t3" and Beck's "t7".
    EXPECT_EQ(view->getSelectedTrackIds(), idsOf({1}));
    EXPECT_TRUE(table().keyPressed(juce::KeyPress(' ', {}, ' '), nullptr)) << "within a run the space is typed";
    EXPECT_EQ(view->getSelectedTrackIds(), idsOf({1})) << "no artist starts with \"be \": the selection stays";
}

TEST_F(TrackTable, DoubleClickingThePlayingTrackPausesThePlayer)
{
    // The player sequencer plays from this view.
    struct PlayingSequencer : IdleSequencerOf<IPlayerSequencerComponent>
    {
        PositionAudioProcess stream{"Player/Stream", false};
        PlayerViewController* source = nullptr;
        PositionAudioProcess* getStreamProcess() override { return &stream; }
        PlayerViewController* getPlayerViewController() override { return source; }
        bool hasClip(AudioClip*) override { return false; }
        IChannelLayoutComponent* getChannelLayout() override { return nullptr; }
    } sequencer;
    sequencer.source = view.get();
    sequencer.stream.setPlayMode(PositionAudioProcess::Play);
    VantrelleHolder::getInstance()->setPlayerSequencerComponent(&sequencer);
    ASSERT_TRUE(view->playTrack(ids[3], false));
    // ids[3] counts as playing because it is the current track and the stream is in Play mode.
    // Once the double-click has stopped the stream, the same id no longer does.
    EXPECT_TRUE(table().isPlayingNow(ids[3]));
    EXPECT_FALSE(table().isPlayingNow(ids[2]));

    table().cellDoubleClicked(rowOf(ids[3]), columnIdOf(TrackColumn::title),
                              mouseEventAt(table(), 100, 5, leftButton, 2));
    EXPECT_EQ(sequencer.stream.getPlayMode(), PositionAudioProcess::Stop);
    EXPECT_FALSE(table().isPlayingNow(ids[3]));
    // The holder was given a pointer to a local object, so it is cleared before that object goes
    // out of scope.
    VantrelleHolder::getInstance()->setPlayerSequencerComponent(nullptr);
}

TEST_F(TrackTable, TheMenuOffersTheFileOnlyForOneTrackAndItsRatingReachesTheLibrary)
{
    RecordingBoxesAndMenus menus;
    // Reads the menu recorded last at the time of the call, so the same lambda serves both
    // right-clicks. At least one menu must have been recorded.
    const auto itemIds = [&] {
        std::vector<int> result;
        for (const auto& item : menus.menus.back())
            result.push_back(item.id);
        return result;
    };
    view->showTrack(ids[0]);
    table().mouseUp(mouseEventAt(table().getTableListBox(), 100, 40, rightButton));
    ASSERT_EQ(menus.menus.size(), 1u);
    // The named entries have the ids 0, 7, 8, 9 and 10; the other two zeros carry no command of
    // their own.
    EXPECT_EQ(itemIds(), (std::vector<int>{0, 7, 0, 8, 9, 0, 10})) << "sub-menu, info, file, analyse, delete";

    table().setSelectedIds(idsOf({0, 1}));
    table().selectTracks(false, -1, -1);
    menus.answers = {5}; // rating 4
    table().mouseUp(mouseEventAt(table().getTableListBox(), 100, 40, rightButton));
    // With two tracks selected, id 8 for the file is gone while info, analyse and delete remain.
    EXPECT_EQ(itemIds(), (std::vector<int>{0, 7, 0, 9, 0, 10}));
    // The rating goes to both selected tracks, though the menu was opened by one click.
    EXPECT_EQ(tool("SELECT title, rating FROM tracks WHERE rating <> 0 ORDER BY title;"), "t1|4\nt2|4");
    EXPECT_EQ(view->getSelectedTrackIds(), idsOf({0, 1})) << "the selection stays";
}

TEST_F(TrackTable, TheDeviceTableHasNoMenu)
{
    RecordingBoxesAndMenus menus;
    // This view is built on the same repository, so the same track can be shown and only the kind
    // of view differs.
    auto device = makeDeviceView(*repository);
    device->setSize(900, 400);
    device->showTrack(ids[0]);
    auto& deviceTable = *device->getTrackTable();
    deviceTable.mouseUp(mouseEventAt(deviceTable.getTableListBox(), 100, 40, rightButton));
    EXPECT_TRUE(menus.menus.empty());
}

TEST_F(TrackTable, TheAlbumColumnAutoSizesTo100AndTheOthersTo40)
{
    // Ties the literal 5 in the loop below to the album column.
    EXPECT_EQ(columnIdOf(TrackColumn::album), 5);
    for (int id = statusColumnId; id <= lastTrackColumnId; ++id)
        EXPECT_EQ(table().getColumnAutoSizeWidth(id), id == 5 ? 100 : 40) << id;
}

TEST_F(TrackTable, TheRecordCacheHoldsTheRowsOnScreenAfterTheListChanges)
{
    // All seven rows fit into the height of 400, so every song has a cached record. The filter for
    // Abba then leaves two rows and two records.
    EXPECT_EQ(table().getCachedRecordCount(), std::size(songs));
    clickCell(0, TrackColumn::artist, 5);
    EXPECT_EQ(table().getCachedRecordCount(), 2u) << "the records of the rows that went would paint stale cells";
}

TEST_F(TrackTable, ADragDescribesTheSelectedRowsUnlessDraggingIsOff)
{
    table().setSelectedIds(idsOf({3, 1}));
    table().selectTracks(false, -1, -1);
    const auto description = table().getDragSourceDescription({}).toString();
    // Row order: t2 before t4.
    EXPECT_EQ(parseTrackDragDescription(description), idsOf({1, 3}));
    // The selection is still there, but an empty description makes JUCE start no drag.
    table().setDragEnabled(false);
    EXPECT_TRUE(table().getDragSourceDescription({}).toString().isEmpty());
}
} // namespace
