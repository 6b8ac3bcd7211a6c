// The case track table and the case list's play queue over the program's computer library, with a
// stand-in player and a seeded shuffle: sqlite3 reads the case's rows in row-id order after each step.
#include "exchange/drag/DragDescriptions.h"
#include "libraryviews/cases/CaseListComponent.h"
#include "libraryviews/cases/CaseTableListComponent.h"
#include "libraryviews/panels/ViewPanelFactory.h"
#include "tests/libraryviews/support/CaseViewFixture.h"
#include "tests/support/LibraryViewMocks.h"

#include <random>

namespace case_track_table
{
using Ids = std::vector<juce::int64>;

class CaseTrackTable : public CaseViewFixture
{
protected:
    CaseTrackTable()
    {
        // The members are already built when this body runs, so the views start on a library
        // without these tracks and learn of them through openCase and settle. Five of the seven
        // tracks go into the case; tracks[5] and tracks[6] are left over for the tests that add
        // some.
        tracks = addTracks(7);
        caseId = addCase("crate");
        addToCase(caseId, {tracks[0], tracks[1], tracks[2], tracks[3], tracks[4]});
        trackView->setSize(600, 300);
        caseList.setSize(800, 400);
        caseLibrary.openCase(caseId);
        settle();
    }

    void addToCase(juce::int64 id, const Ids& ids)
    {
        // The transaction is declared after the lock, so it ends before the lock is released.
        const MusicRepository::WriteLock lock(library);
        ScopedTransaction transaction(library);
        library.addTracksToCase(lock, transaction, id, ids);
        transaction.commit();
    }

    // Delivers the pending change messages of the libraries (there is no message loop).
    void settle()
    {
        // The messages go out before the table reloads, so that the rows are read after both
        // libraries have handled their changes.
        caseLibrary.dispatchPendingMessages();
        trackView->dispatchPendingMessages();
        table().reloadRows();
    }

    CaseTableListComponent& table() { return caseList.getTable(); }

    // The case's tracks as sqlite3 lists them by casetracks row id, as indexes into tracks (from 1).
    std::string caseOrder(juce::int64 id)
    {
        // The inner query sorts by row id before the ids are joined, so the text shows the stored
        // order of the case whatever order the table shows.
        const auto listed = tool("SELECT group_concat(track_id, ' ') FROM (SELECT track_id FROM casetracks WHERE "
                                 "case_id = " + std::to_string(id) + " ORDER BY rowid)");
        juce::StringArray numbers;
        // The numbers start at 1: a case holding tracks[5] and then tracks[0] reads "6 1". An id
        // that is not in tracks would show as 8, one past the seven known ones.
        for (const auto& token : juce::StringArray::fromTokens(listed, " ", ""))
            numbers.add(juce::String(std::find(tracks.begin(), tracks.end(), token.getLargeIntValue()) - tracks.begin() + 1));
        return numbers.joinIntoString(" ").toStdString();
    }

    // A drag of the description from source entered, moved to the top edge of row and dropped.
    void dropOnRow(int row, const juce::String& description, juce::Component* source)
    {
        auto& listBox = table().getTableListBox();
        // The y position is counted from the top of the list box, so the header's height comes
        // first. Two pixels below the upper edge of the row means a drop before that row, not
        // after it.
        const int y = listBox.getHeaderComponent()->getHeight() + row * listBox.getRowHeight() + 2;
        const auto details = dragOf(description, source);
        table().itemDragEnter(details);
        table().itemDragMove({description, source, {30, y}});
        table().itemDropped({description, source, {30, y}});
    }

    std::vector<juce::int64> trackIdsOfRows()
    {
        Ids ids;
        for (const auto& entry : table().getRows())
            ids.push_back(entry.trackId);
        return ids;
    }

    // The order of these members matters: caseList is built from caseLibrary and trackView, so
    // both must be declared before it, and they are destroyed after it.
    Ids tracks;
    juce::int64 caseId = -1;
    std::unique_ptr<ComputerTrackLibraryComponent> trackView = makeComputerView(library);
    ComputerCaseLibraryComponent caseLibrary{library};
    CaseListComponent caseList{caseLibrary, *trackView,
                               [generator = std::minstd_rand(7)]() mutable { return int(generator() & 0x7fff); }};
    juce::Component otherComponent;
};

TEST_F(CaseTrackTable, TheFirstColumnTogglesCaseOrderAndKeepsShowingCasePositions)
{
    // Column 1 backwards reverses the rows, but the positions still count in case order: row 0
    // then holds tracks[4] and shows 5, and row 4 shows 1.
    table().sortOrderChanged(1, false);
    EXPECT_EQ(trackIdsOfRows(), (Ids{tracks[4], tracks[3], tracks[2], tracks[1], tracks[0]}));
    EXPECT_EQ(table().getCasePosition(0), 5);
    EXPECT_EQ(table().getCasePosition(4), 1);
    table().sortOrderChanged(1, true);
    EXPECT_EQ(trackIdsOfRows(), (Ids{tracks[0], tracks[1], tracks[2], tracks[3], tracks[4]}));
    EXPECT_EQ(table().getCasePosition(0), 1);
}

TEST_F(CaseTrackTable, TwoTracksDroppedOnRowZeroStandFirstInTheCase)
{
    // The drag comes from another component, so the tracks are added to the case, not moved within
    // it. They keep the order of the description, and the five old tracks follow them.
    dropOnRow(0, makeTracksDragDescription(&library, {tracks[5], tracks[6]}), &otherComponent);
    EXPECT_EQ(caseOrder(caseId), "6 7 1 2 3 4 5");
    // The drop has to clear the drop mark, which is -1 when no row is marked.
    EXPECT_EQ(table().getDropRow(), -1);
    EXPECT_EQ(table().getCasePosition(0), 1);
}

TEST_F(CaseTrackTable, SortedByATrackColumnDroppedTracksAreAppendedAndRowsDoNotMove)
{
    // Under a track column a row number says nothing about a place in the case, so a drop on row 0
    // still puts track 7 at the end.
    table().sortOrderChanged(4, false);
    ASSERT_TRUE(table().isSortedByTrackColumn());
    dropOnRow(0, makeTracksDragDescription(&library, {tracks[6]}), &otherComponent);
    EXPECT_EQ(caseOrder(caseId), "1 2 3 4 5 7");
    table().getTableListBox().selectRow(5);
    // Now the drag comes from the table's own list box, which makes it a move of rows. Sorted like
    // this it changes nothing, and track 7 is not added a second time.
    dropOnRow(0, makeTracksDragDescription(&library, {tracks[6]}), &table().getTableListBox());
    EXPECT_EQ(caseOrder(caseId), "1 2 3 4 5 7");
}

TEST_F(CaseTrackTable, MovingTheLastTwoRowsOntoRowZeroSelectsThemAndKeepsThePlayingMark)
{
    // The playing entry is tracks[4] in the last row. After the move the case reads 4 5 1 2 3, so
    // the same entry has to be found in row 1.
    ASSERT_TRUE(caseList.playEntry(table().getEntryOfRow(4), true, caseId));
    table().getTableListBox().selectRangeOfRows(3, 4);
    dropOnRow(0, makeTracksDragDescription(&library, {tracks[3], tracks[4]}), &table().getTableListBox());
    EXPECT_EQ(caseOrder(caseId), "4 5 1 2 3");
    // The selection follows the moved tracks from rows 3 and 4 to rows 0 and 1.
    EXPECT_EQ(table().getSelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(table().findRowOfEntry(caseList.getCurrentEntry()), 1);
    EXPECT_TRUE(caseList.containsCurrentTrack());
}

TEST_F(CaseTrackTable, ACaseDescriptionDroppedOnTheTableOpensThatCase)
{
    const auto other = addCase("other");
    addToCase(other, {tracks[6]});
    dropOnRow(0, makeIdDragDescription("cases", &library, {other}), &caseLibrary);
    EXPECT_EQ(caseLibrary.getCurrentCaseId(), other);
    // The drop changes the open case at once, but the table is only checked for the new rows after
    // the messages are delivered.
    settle();
    EXPECT_EQ(trackIdsOfRows(), (Ids{tracks[6]}));
}

TEST_F(CaseTrackTable, DeleteRemovesRowsWithoutAskingAndUpdatesThePlayQueue)
{
    // Playing an entry first fills the queue with the five entries of the case, so the drop to
    // four below shows that the deletion reached it.
    ASSERT_TRUE(caseList.playEntry(table().getEntryOfRow(0), true, caseId));
    table().getTableListBox().selectRow(2);
    table().deleteKeyPressed(2);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(caseOrder(caseId), "1 2 4 5");
    EXPECT_EQ(caseList.getQueue().getPlayOrder().size(), 4u);
}

TEST_F(CaseTrackTable, TracksAddedThroughTheCaseListJoinTheOpenCaseOrANewOne)
{
    caseList.addTracks(makeTracksDragDescription(&library, {tracks[6]}));
    EXPECT_EQ(caseOrder(caseId), "1 2 3 4 5 7");
    // With its case deleted no case is open, and the next addTracks has to create one and open it.
    // The check for -1 stands before caseOrder, which needs a real case to read.
    caseLibrary.deleteCases({caseId});
    settle();
    caseList.addTracks(makeTracksDragDescription(&library, {tracks[5]}));
    ASSERT_NE(caseLibrary.getCurrentCaseId(), -1);
    EXPECT_EQ(caseOrder(caseLibrary.getCurrentCaseId()), "6");
}

TEST_F(CaseTrackTable, NextAndPreviousWrapAroundTheCase)
{
    // Row 4 is the last, so next has to wrap to tracks[0], and previous from there wraps back to
    // tracks[4].
    ASSERT_TRUE(caseList.playEntry(table().getEntryOfRow(4), true, caseId));
    EXPECT_TRUE(caseList.playNext());
    EXPECT_EQ(player.loadedTrack, tracks[0]);
    EXPECT_TRUE(caseList.playPrevious());
    EXPECT_EQ(player.loadedTrack, tracks[4]);
    EXPECT_EQ(player.source, &caseList);
}

TEST_F(CaseTrackTable, ATrackWithoutAClipEmptiesThePlayerAndNextGoesOnFromThePreviousEntry)
{
    player.unopenable = {tracks[2]};
    ASSERT_TRUE(caseList.playEntry(table().getEntryOfRow(1), true, caseId));
    // A failed step empties the player but leaves the current entry at tracks[1]. The second
    // playNext therefore tries tracks[2] again and does not skip on to tracks[3].
    EXPECT_FALSE(caseList.playNext());
    EXPECT_EQ(player.loadedTrack, -1);
    EXPECT_EQ(caseList.getCurrentTrackId(), tracks[1]);
    player.unopenable.clear();
    EXPECT_TRUE(caseList.playNext());
    EXPECT_EQ(player.loadedTrack, tracks[2]);
}

TEST_F(CaseTrackTable, RemovingThePlayingTrackEmptiesThePlayerAtTheNextReload)
{
    ASSERT_TRUE(caseList.playEntry(table().getEntryOfRow(1), true, caseId));
    table().getTableListBox().selectRow(1);
    // settle() is not called here, so the deletion itself has to bring about the reload that
    // empties the player.
    table().deleteSelected();
    EXPECT_EQ(player.loadedTrack, -1);
}

TEST_F(CaseTrackTable, DeletingTheQueuedCaseEmptiesTheQueuesAndAnotherCaseRebuildsThem)
{
    ASSERT_TRUE(caseList.playEntry(table().getEntryOfRow(0), true, caseId));
    const auto other = addCase("other");
    addToCase(other, {tracks[5], tracks[6]});
    // Deleting the whole case is unlike removing the playing track: the queue loses its entries
    // and its case id, while the player goes on with tracks[0].
    caseLibrary.deleteCases({caseId});
    settle();
    EXPECT_TRUE(caseList.getQueue().getPlayOrder().empty());
    EXPECT_EQ(caseList.getQueue().getQueuedCaseId(), -1);
    EXPECT_EQ(player.loadedTrack, tracks[0]) << "the player keeps its track";

    caseLibrary.openCase(other);
    // The table must show the rows of the other case before an entry is taken from row 1. Playing
    // that entry then rebuilds the queue for the new case.
    settle();
    ASSERT_TRUE(caseList.playEntry(table().getEntryOfRow(1), true, other));
    EXPECT_EQ(caseList.getQueue().getQueuedCaseId(), other);
    EXPECT_EQ(caseList.getQueue().getListOrder(), table().getRows());
}

TEST_F(CaseTrackTable, ShuffledTheCaseIsPlayedInAPermutationAndShuffleOffRestoresTheTableOrder)
{
    ASSERT_TRUE(caseList.playEntry(table().getEntryOfRow(0), true, caseId));
    caseList.setShuffle(true);
    // This is a copy, as the queue's own order changes again when shuffle is switched off. Only a
    // permutation is asked for, so a shuffle that happened to keep the table order would pass too.
    const auto shuffled = caseList.getQueue().getPlayOrder();
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), table().getRows().begin(), table().getRows().end()));
    caseList.setShuffle(false);
    EXPECT_EQ(caseList.getQueue().getPlayOrder(), table().getRows());
}
TEST_F(CaseTrackTable, TheProgramsCaseListShowsTheComputerFramesCasesAndAPlaceholderWithoutThem)
{
    ViewPanelFactory factory;
    // Until ON_CALL sets them, the mock's getters return null, so this frame has no libraries and
    // the panel's face is no case list. A null frame must give the same result.
    testing::NiceMock<MockLibraryComponent> frame;
    EXPECT_EQ(dynamic_cast<CaseListComponent*>(factory.createCaseList(&frame).face), nullptr);
    EXPECT_EQ(dynamic_cast<CaseListComponent*>(factory.createCaseList(nullptr).face), nullptr);

    ON_CALL(frame, getCaseLibraryComponent).WillByDefault(testing::Return(&caseLibrary));
    ON_CALL(frame, getTrackLibraryComponent).WillByDefault(testing::Return(trackView.get()));
    const auto panel = factory.createCaseList(&frame);
    auto* shown = dynamic_cast<CaseListComponent*>(panel.face);
    ASSERT_NE(shown, nullptr);
    // The panel builds a second case list over the same case library, so its rows must equal those
    // of the fixture's table.
    EXPECT_EQ(shown->getTable().getRows(), table().getRows());
}
} // namespace case_track_table
