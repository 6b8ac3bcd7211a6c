// The case tabs over the program's computer library and a device library: naming, cells, sorting,
// rating, deletion and which drops each side takes, judged by sqlite3 and the boxes shown.
#include "exchange/drag/DragDescriptions.h"
#include "libraryviews/cases/CaseTabRoutes.h"
#include "libraryviews/cases/CaseTableComponent.h"
#include "libraryviews/cases/CaseViewColumns.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/CaseViewFixture.h"
#include "tests/libraryviews/support/TableEvents.h"

namespace case_library
{
using Kind = RecordingMessageBoxes::Kind;

constexpr int ratingColumnId = 7;

class CaseLibrary : public CaseViewFixture
{
protected:
    CaseLibrary() { show(computer); }

    static void show(CaseLibraryComponent& tab)
    {
        // Gives the tab a real area before its rows are listed, as the tests aim mouse events at
        // positions inside the table.
        tab.setSize(600, 300);
        tab.refreshAndRepaint();
    }

    // A right click on the table's first row.
    static void rightClickFirstRow(CaseLibraryComponent& tab)
    {
        auto& listBox = tab.getCaseTable().getTableListBox();
        // Skips the header and goes half a row down, to the middle of row 0: a header of 28 and
        // rows of 22 pixels would give 39.
        const int y = listBox.getHeaderComponent()->getHeight() + listBox.getRowHeight() / 2;
        tab.getCaseTable().mouseUp(mouseEventAt(listBox, 20, y, rightButton));
    }

    ComputerCaseLibraryComponent computer{library};
};

TEST_F(CaseLibrary, NewCasesAreNumberedAfterTheHighestNumberInTheirNames)
{
    // No translation of "case_name_end": the end text is empty.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings("\"case_name_start\" = \"Case\"", false));
    // The library starts without cases, so these two become "Case 01" and "Case 02".
    computer.createNewCase();
    computer.createNewCase();
    const auto second = computer.getCurrentCaseId();
    EXPECT_EQ(tool("SELECT group_concat(name, '|') FROM (SELECT name FROM cases ORDER BY case_id)"), "Case 01|Case 02");
    {
        // The block ends the transaction and releases the write lock before the next case is
        // created.
        const MusicRepository::WriteLock lock(library);
        ScopedTransaction transaction(library);
        auto record = library.getCase(lock, second);
        record.name = "Case 07";
        library.updateCase(lock, transaction, second, record);
        transaction.commit();
    }
    computer.createNewCase();
    // Passing null removes the test's translations, which JUCE owns and deletes, so later tests do
    // not see them.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    // The highest number, 7, plus one. Counting the two existing cases would have given "Case 03".
    EXPECT_EQ(tool("SELECT name FROM cases WHERE case_id = " + std::to_string(computer.getCurrentCaseId())), "Case 08");
    EXPECT_EQ(tool("SELECT count(*) FROM cases WHERE date_created > 0 AND year > 2000 AND creator_id <> ''"), "3");
}

TEST_F(CaseLibrary, CellsShowADashForNoCreationDateAndNothingForNoModificationOrZeroCounts)
{
    // Only the name and the play time are set; the other cells come from the record's default
    // values.
    tl::CaseMd record;
    record.name = "Crate";
    record.play_time_secs = 75;
    struct Expected
    {
        int columnId;
        juce::String text;
        int justification;
    };
    for (const auto& [columnId, text, justification] : std::initializer_list<Expected>{
             {2, "Crate", 1}, {10, "-", 36}, {11, "", 1}, {6, "", 2}, {7, "", 2}, {9, "", 2}, {1, "", 33}})
    {
        const auto cell = describeCaseCell(record, columnId);
        EXPECT_EQ(cell.text, text) << "column " << columnId;
        EXPECT_EQ(cell.justification, justification) << "column " << columnId;
    }
    // Only checked for not being empty, so the exact wording of this cell is left open.
    EXPECT_NE(describeCaseCell(record, 8).text, "");
}

TEST_F(CaseLibrary, SortingByRatingDescendingListsTheHighestFirstAndTheBaseColumnLeavesTheOrder)
{
    // The names and the order of insertion are chosen so that neither gives the expected order: by
    // name it would be three, one, five, and by insertion one, five, three.
    const auto one = addCase("b", 1);
    const auto five = addCase("c", 5);
    const auto three = addCase("a", 3);
    auto& table = computer.getCaseTable();
    table.sortOrderChanged(ratingColumnId, false);
    EXPECT_EQ(computer.getCaseIds(), (std::vector<juce::int64>{five, three, one}));
    // Sorting by column 1 must keep the order of the previous sort, not return to the order of
    // insertion.
    table.sortOrderChanged(1, true);
    EXPECT_EQ(computer.getCaseIds(), (std::vector<juce::int64>{five, three, one}));
}

TEST_F(CaseLibrary, TheRatingMenuRatesEverySelectedCase)
{
    addCase("a");
    addCase("b");
    addCase("c");
    // Lists the three new cases, so that there are rows to select.
    computer.refreshAndRepaint();
    // Rows 0 and 1, "a" and "b". The right click below lands on row 0, inside the selection, and
    // the rating must reach both rows while "c" stays at 0.
    computer.getCaseTable().getTableListBox().selectRangeOfRows(0, 1);
    // Put in place before the click, because the menu is answered while the click is handled.
    boxes.answers = {5}; // "4"
    rightClickFirstRow(computer);
    ASSERT_EQ(boxes.menus.size(), 1u);
    EXPECT_EQ(tool("SELECT group_concat(name || rating, ' ') FROM (SELECT * FROM cases ORDER BY name)"), "a4 b4 c0");
}

TEST_F(CaseLibrary, ADoubleClickOpensAComputerCaseAndMarksItPlayed)
{
    const auto id = addCase("a");
    computer.refreshAndRepaint();
    computer.getCaseTable().cellDoubleClicked(0, 2, mouseEventAt(computer, 5, 5, leftButton, 2));
    EXPECT_EQ(computer.getCurrentCaseId(), id);
    EXPECT_EQ(tool("SELECT times_played FROM cases"), "1");
}

TEST_F(CaseLibrary, TheDeviceTabOpensNothingAndHasNoMenuButDeletesAfterAsking)
{
    const auto path = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("cases-device.db");
    // Removes a database left by an earlier run, so that the counts below start from an empty
    // library.
    path.deleteFile();
    MusicRepository deviceLibrary(path.getFullPathName(), MusicRepository::libraryFlags, 10, "test");
    DeviceCaseLibraryComponent device(deviceLibrary);
    tl::CaseMd record;
    record.name = "on device";
    deviceLibrary.insertCase(record);
    // The case was inserted directly into the library, so the tab has to refresh before it has a
    // row for it.
    show(device);

    device.getCaseTable().cellDoubleClicked(0, 2, mouseEventAt(device, 5, 5, leftButton, 2));
    // With no case opened the current id is -1.
    EXPECT_EQ(device.getCurrentCaseId(), -1);
    device.getCaseTable().getTableListBox().selectRow(0);
    rightClickFirstRow(device);
    EXPECT_TRUE(boxes.menus.empty());

    // Answer 0 declines, so the case must still be in the database after the first attempt.
    boxes.answers = {0};
    device.getCaseTable().deleteKeyPressed(0);
    EXPECT_EQ(sqliteToolQuery(path.getFullPathName().toStdString(), "SELECT count(*) FROM cases"), "1");
    // Selects the row again, so that the second attempt does not depend on the selection surviving
    // the first.
    device.getCaseTable().getTableListBox().selectRow(0);
    boxes.answers = {1};
    device.getCaseTable().deleteKeyPressed(0);
    // One box for each attempt, the declined and the confirmed one: deletion asks every time.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "remove_case_title");
    EXPECT_EQ(sqliteToolQuery(path.getFullPathName().toStdString(), "SELECT count(*) FROM cases"), "0");
    EXPECT_TRUE(device.getCaseIds().empty());
}

TEST_F(CaseLibrary, EachTabRefusesCasesOfItsOwnSide)
{
    const auto path = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("cases-device.db");
    MusicRepository deviceLibrary(path.getFullPathName(), MusicRepository::libraryFlags, 10, "test");
    DeviceCaseLibraryComponent device(deviceLibrary);
    // This test adds no case or track with id 1. The answers depend on the kind of item and on the
    // library the description names, not on the ids.
    const auto fromComputer = makeIdDragDescription("cases", &library, {1});
    const auto fromDevice = makeIdDragDescription("cases", &deviceLibrary, {1});
    EXPECT_FALSE(computer.isInterestedInDragSource(dragOf(fromComputer)));
    EXPECT_TRUE(computer.isInterestedInDragSource(dragOf(fromDevice)));
    EXPECT_TRUE(device.isInterestedInDragSource(dragOf(fromComputer)));
    EXPECT_FALSE(device.isInterestedInDragSource(dragOf(fromDevice)));
    // Tracks are one-sided, unlike cases: the device tab takes them from the computer, but the
    // computer tab refuses them from the device.
    EXPECT_TRUE(device.isInterestedInDragSource(dragOf(makeTracksDragDescription(&library, {1}))));
    EXPECT_FALSE(computer.isInterestedInDragSource(dragOf(makeTracksDragDescription(&deviceLibrary, {1}))));
}

// The frame's side of the case tab, recording what reaches it.
class RecordingRoutes : public ICaseTabRoutes
{
public:
    void copyCasesToComputer(const std::vector<juce::int64>& caseIds) override { toComputer = caseIds; }
    void copyCasesToDevice(const std::vector<juce::int64>& caseIds, const std::vector<juce::int64>& trackIds) override
    {
        // Assigned, not appended, so the fields hold what the last call passed.
        toDevice = caseIds;
        tracksToDevice = trackIds;
    }
    void dropOnMixLibrary(const juce::DragAndDropTarget::SourceDetails&) override { ++mixDrops; }
    void dropOnTrackLibrary(const juce::DragAndDropTarget::SourceDetails&) override { ++trackDrops; }
    void dropFilesOnTrackLibrary(const juce::StringArray&, int, int) override {}
    bool isTrackImportRunning() override { return false; }

    std::vector<juce::int64> toComputer, toDevice, tracksToDevice;
    int mixDrops = 0, trackDrops = 0;
};

TEST_F(CaseLibrary, ComputerCasesDroppedOnTheDeviceTabCopyThoseWhoseTracksAreAllThere)
{
    const auto path = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("cases-device.db");
    MusicRepository deviceLibrary(path.getFullPathName(), MusicRepository::libraryFlags, 10, "test");
    DeviceCaseLibraryComponent device(deviceLibrary);
    RecordingRoutes routes;
    // Must be set before the drops, since the tab hands the copying over to these routes.
    device.setRoutes(&routes);
    const auto tracks = addTracks(3);
    {
        const MusicRepository::WriteLock lock(library);
        auto gone = *library.getTrack(lock, tracks[2], false);
        // Deletes only the audio file. The library still lists the track, which is the state the
        // drop has to notice.
        juce::File(gone.location).deleteFile();
    }
    const auto complete = addCase("complete");
    const auto broken = addCase("broken");
    {
        const MusicRepository::WriteLock lock(library);
        ScopedTransaction transaction(library);
        // Holds one track twice and out of id order, to show below that each track is passed on
        // once, in the order of its first appearance: 1, 0, 1 becomes 1, 0.
        library.addTracksToCase(lock, transaction, complete, {tracks[1], tracks[0], tracks[1]});
        // Track 0 is present and track 2 has lost its file; one missing file is enough to leave
        // the whole case out.
        library.addTracksToCase(lock, transaction, broken, {tracks[0], tracks[2]});
        transaction.commit();
    }
    device.itemDropped(dragOf(makeIdDragDescription("cases", &library, {complete, broken})));
    EXPECT_EQ(routes.toDevice, (std::vector<juce::int64>{complete}));
    EXPECT_EQ(routes.tracksToDevice, (std::vector<juce::int64>{tracks[1], tracks[0]}));
    // The incomplete case is reported in a box, while the complete one from the same drop is still
    // copied.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "transfer_to_device_missing_track_in_case_title");

    // Tracks and mixes dropped on the case tab are passed on to the matching library's route, one
    // call for each drop.
    device.itemDropped(dragOf(makeTracksDragDescription(&library, {tracks[0]})));
    device.itemDropped(dragOf(makeIdDragDescription("mixs", &library, {1})));
    EXPECT_EQ(routes.trackDrops, 1);
    EXPECT_EQ(routes.mixDrops, 1);
}

TEST_F(CaseLibrary, ARefusedDeletionIsReportedAndTheListKeepsWhatTheLibraryHas)
{
    addCase("kept");
    // Writes out the new case before a second repository opens the same database file.
    library.flush();
    // Opened without write access, so the deletion is refused by the library after the user has
    // agreed to it.
    MusicRepository readOnly(RepositoryHolder::getComputerMusicDbPath(), MusicRepository::readOnlyAccess, 10, "test");
    ComputerCaseLibraryComponent tab(readOnly);
    show(tab);
    tab.getCaseTable().getTableListBox().selectRow(0);
    boxes.answers = {1};
    tab.getCaseTable().deleteSelectedCases();
    // The first box asks and gets answer 1, and the second reports the failure.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "could_not_remove_case_title");
    EXPECT_EQ(tool("SELECT count(*) FROM cases"), "1");
    // The list must still show the case, in step with the row that stayed in the database.
    EXPECT_EQ(tab.getCaseIds().size(), 1u);
}
} // namespace case_library
