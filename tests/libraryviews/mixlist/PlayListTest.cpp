// The play list of the mix list window over a real mix sequencer showing tone tracks: its rows
// mirroring the channel layout, the shared selection, reordering, deleting and jumping as undo steps,
// the drops it takes and its context menu; without a display.
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/tracks/TrackCellPainter.h"
#include "tests/libraryviews/support/PlayListFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingProgressPool.h"

#include <gtest/gtest.h>

#include <functional>

namespace play_list
{
class PlayListTest : public PlayListFixture<juce::ScopedJuceInitialiser_GUI>
{
};

TEST_F(PlayListTest, ReorderingByDropMovesTheSelectedBlocksAsOneUndoStepAndTheRowsFollow)
{
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        int dropRow;
        std::vector<int> order; // old rows in their new order
        std::vector<int> selectedAfter;
    };
    // The drop row counts the rows as they were before the move. Row 0 dropped at 3 therefore ends
    // at 2, as its own removal shifts the target up by one. Rows 2 and 4 dropped at 1 end at 1 and
    // 3, still two apart.
    const std::vector<Case> cases{
        {"the first selected row onto the row below it stays", {1}, 2, {0, 1, 2, 3, 4}, {1}},
        {"three rows dropped after the last end last in their order", {0, 1, 2}, 5, {3, 4, 0, 1, 2}, {2, 3, 4}},
        {"two rows moved up keep their order", {3, 4}, 0, {3, 4, 0, 1, 2}, {0, 1}},
        {"rows apart moved up keep their distance", {2, 4}, 1, {0, 2, 1, 4, 3}, {1, 3}},
        {"one row moved down lands before the drop row", {0}, 3, {1, 2, 0, 3, 4}, {2}},
    };
    for (const Case& c : cases)
    {
        const auto ids = showTracks(5);
        // Showing the tracks may leave undo steps of its own, so the history is cleared and
        // canUndo then speaks for the drop alone.
        undo().clearUndoHistory();
        selectRows(c.selected);
        ASSERT_EQ(list().getNumRows(), 5) << c.name;
        // Row 5 does not exist, so a drop after the last row is made in the lower half of row 4.
        const auto at = c.dropRow == 5 ? pointInRow(4, 0.75f) : pointInRow(c.dropRow);
        // The description carries no items: the rows to move come from the list's selection and
        // not from the dropped text.
        dropAt("<itemFromMixView source=\"computer\"/>", at, true);

        std::vector<juce::int64> expected;
        for (const int row : c.order)
            expected.push_back(ids[size_t(row)]);
        EXPECT_EQ(blockTrackIds(), expected) << c.name;
        EXPECT_EQ(list().getAllTrackIds(), expected) << c.name;
        EXPECT_EQ(selectedRows(), c.selectedAfter) << c.name;
        EXPECT_EQ(list().getDropRow(), -1) << c.name;
        // A drop that leaves the order as it was must not add an undo step, so canUndo is expected
        // to be false for the first case.
        const bool moved = c.order != std::vector<int>{0, 1, 2, 3, 4};
        EXPECT_EQ(undo().canUndo(), moved) << c.name;
        if (moved)
        {
            undo().undo();
            EXPECT_EQ(blockTrackIds(), ids) << c.name << ": one undo step";
            EXPECT_EQ(list().getAllTrackIds(), ids) << c.name;
        }
    }
}

TEST_F(PlayListTest, RowsFollowTheLayoutAndTheSelectionIsSharedBothWaysWithoutEcho)
{
    const auto ids = showTracks(3);
    EXPECT_EQ(list().getAllTrackIds(), ids);
    EXPECT_EQ(list().findRowOfTrack(ids[2]), 2);
    EXPECT_EQ(list().findRowOfTrack(-5), -1);

    // The layout is changed directly, and the rows must match at once, before any messages are
    // run.
    layout().moveTrack(2, 0);
    EXPECT_EQ(list().getAllTrackIds(), (std::vector<juce::int64>{ids[2], ids[0], ids[1]}));

    selectRows({0, 2});
    // The condition is never true, so the loop runs for its full 300 ms. An echo that changed the
    // selection would have arrived by then.
    runMessagesUntil([] { return false; }, 300); // the layout's selection messages come back
    auto& blocks = layout().getBlockSelection();
    EXPECT_EQ(blocks.getNumSelected(), 2);
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 2})) << "the layout's answer did not echo";

    // Now the other direction: the layout selects and the list follows through change messages, so
    // the test waits up to 2000 ms for row 1 to be the single selected row.
    layout().selectTrack(1);
    runMessagesUntil([this] { return selectedRows() == std::vector<int>{1}; }, 2000); // change messages
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_EQ(blocks.getNumSelected(), 1) << "the list's answer did not echo";
}

TEST_F(PlayListTest, DeleteRemovesTheSelectedRowsBlocksAsOneUndoStep)
{
    const auto ids = showTracks(4);
    undo().clearUndoHistory();
    selectRows({1, 3});
    // The key press names row 3, yet the selected row 1 goes as well: the selection decides what
    // is deleted. One undo then brings both blocks back.
    list().deleteKeyPressed(3);
    EXPECT_EQ(blockTrackIds(), (std::vector<juce::int64>{ids[0], ids[2]}));
    EXPECT_EQ(list().getAllTrackIds(), (std::vector<juce::int64>{ids[0], ids[2]}));
    EXPECT_TRUE(selectedRows().empty());
    undo().undo();
    EXPECT_EQ(blockTrackIds(), ids);
    EXPECT_EQ(list().getAllTrackIds(), ids);
}

TEST_F(PlayListTest, ADoubleClickJumpsThePlayPositionToTheRowsTrackAndSelectsIt)
{
    showTracks(3);
    auto& listBox = list().getTableListBox();
    list().cellDoubleClicked(2, 3, mouseEventAt(listBox, 40, 40, leftButton, 2));
    // The third row's track starts at 4 * second, so the position shows that the jump goes to the
    // start of the clicked row's track.
    EXPECT_EQ(sequencer.getStreamProcess()->getPosition(), 4 * second);
    runMessagesUntil([this] { return !selectedRows().empty(); }, 2000); // change messages
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
    list().cellDoubleClicked(0, 3, mouseEventAt(listBox, 40, 40, rightButton, 2));
    EXPECT_EQ(sequencer.getStreamProcess()->getPosition(), 4 * second) << "only the left button jumps";
}

TEST_F(PlayListTest, TheRowUnderThePlayPositionIsMarkedAndAClipFromTheTrackStartShowsNoCueOfItsOwn)
{
    const auto ids = showTracks(3);
    auto* heard = layout().findClipByTrackId(ids[1]);
    heard->setAudible(true); // as the engine marks the clip it renders
    // The clip's audible flag is set before the layout is told, so that the list finds it when the
    // notification arrives.
    layout().playStatusChanged(heard, true);
    const auto& rows = list().getRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].playing);
    EXPECT_TRUE(rows[1].playing);
    // A value of -1 means the clip has no cue of its own, as it begins at the track's start. With
    // a left offset of 1000 the same field becomes 1000 below.
    EXPECT_EQ(rows[1].cueValue, -1) << "the track's own cue point is shown";

    auto* clip = layout().findClipByTrackId(rows[2].trackId);
    clip->setLeftOffset(1000.0);
    // The offset is set first and the change sent after it, so the list reads the clip with its
    // new offset. The rows are then fetched again.
    layout().sendLayoutChanged();
    EXPECT_EQ(list().getRows()[2].cueValue, 1000);
}

// The cell as the table base and the track cell painter draw it, in a 300 x 20 image.
juce::Image paintedCell(const std::function<void(juce::Graphics&)>& paint)
{
    // The image starts out cleared, so two cells painted the same way match in every pixel,
    // including those that neither painter touches.
    juce::Image image(juce::Image::ARGB, 300, 20, true);
    juce::Graphics g(image);
    paint(g);
    return image;
}

// The size is taken from the first image. Both come from paintedCell here and are 300 x 20, which
// the comparison relies on.
bool samePixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST_F(PlayListTest, ThePlayingRowLooksSelectedWithThePlayMarkPausedShowsThePauseMarkAndAGoneTrackPaintsFromItsClip)
{
    enum Column { status = 1, title = 2 };
    const auto ids = showTracks(2);
    auto* heard = layout().findClipByTrackId(ids[0]);
    heard->setAudible(true);
    layout().playStatusChanged(heard, true);
    // The record is fetched while the track is still in the library, because the expected cells
    // need it and the track is deleted further down.
    std::shared_ptr<tl::TrackMd> record;
    {
        const MusicRepository::ReadLock lock(*repository);
        record = repository->getTrack(lock, ids[0], false);
    }
    // Paints the reference cell in two layers, the table's background and then the track's
    // content. The qualified call skips the play list's own paintCell, which would otherwise be
    // compared with itself. The record must not be null, as its cue point is read.
    const auto expected = [&](bool selected, bool playing, bool paused, const std::shared_ptr<tl::TrackMd>& shown,
                              int column) {
        return paintedCell([&](juce::Graphics& g) {
            list().CustomTableListComponent::paintCell(g, 0, column, 300, 20, selected);
            paintTrackCell(g, shown, shown->cue_point, TrackFilter(), false, playing, paused, column, 300, 20, 1);
        });
    };
    // The list is always told that the row is not selected, so a selected look in the result can
    // come from the playing state alone.
    const auto painted = [&](int column) {
        return paintedCell([&](juce::Graphics& g) { list().paintCell(g, 0, column, 300, 20, false); });
    };
    auto& stream = *sequencer.getStreamProcess();
    stream.setPlayMode(PositionAudioProcess::Play);
    EXPECT_TRUE(samePixels(painted(status), expected(true, true, false, record, status))) << "playing";
    stream.setPlayMode(PositionAudioProcess::Stop);
    EXPECT_TRUE(samePixels(painted(status), expected(false, false, true, record, status))) << "paused";
    // The counterpart to the check before: it proves that the play and pause marks differ in
    // pixels, so a match means something.
    EXPECT_FALSE(samePixels(painted(status), expected(false, true, false, record, status)));

    // The title is set on the clip before the library's track is deleted, which leaves the clip as
    // the source of the text. The stream is still stopped, so the expected cell is again the
    // paused one.
    heard->getGlobalContext().getFuzzyId().setTitle("Gone Song");
    {
        const MusicRepository::WriteLock lock(*repository);
        repository->deleteTrack(lock, ids[0]);
    }
    auto fromClip = std::make_shared<tl::TrackMd>();
    fromClip->title = "Gone Song";
    EXPECT_TRUE(samePixels(painted(title), expected(false, false, true, fromClip, title))) << "from the clip";
}

TEST_F(PlayListTest, DroppedTracksAreInsertedAtTheDropRowOrAppendedAndMakeAMixWhenNoneIsOpen)
{
    const auto ids = showTracks(2);
    const auto added = toneTrack(2);
    const auto more = toneTrack(2);
    ASSERT_EQ(frame.mixTab().getCurrentMixId(), -1);
    // A drop in the upper part of row 1 inserts before that row, so the new track lands between
    // the two shown ones.
    dropAt(tracksDescription({added}), pointInRow(1));
    EXPECT_EQ(frame.mixTab().newMixes, 1) << "a new mix first";
    EXPECT_EQ(blockTrackIds(), (std::vector<juce::int64>{ids[0], added, ids[1]}));
    EXPECT_EQ(list().getAllTrackIds(), blockTrackIds());

    dropAt(tracksDescription({more}), pointInRow(2, 0.75f));
    EXPECT_EQ(frame.mixTab().newMixes, 1) << "the open mix takes it";
    EXPECT_EQ(blockTrackIds(), (std::vector<juce::int64>{ids[0], added, ids[1], more})) << "the last row's lower half appends";
    EXPECT_EQ(list().getDropRow(), -1);

    // The track is already in the mix, and pasting it again is allowed: there are five blocks
    // until the undo takes the pasted one away.
    window->addTracks(tracksDescription({ids[0]}));
    EXPECT_EQ(blockTrackIds().back(), ids[0]) << "a paste appends";
    undo().undo();
    EXPECT_EQ(blockTrackIds().size(), 4u) << "the insertion was one undo step";
}

TEST_F(PlayListTest, DroppedAudioFilesAreImportedAndInsertedAtTheDropRowInTheirOrder)
{
    const auto ids = showTracks(2);
    RecordingProgressPool pool;
    // The holder is given the address of a local object, so it is reset to null once the import is
    // done and before the pool goes out of scope.
    VantrelleHolder::getInstance()->setProgressPoolComponent(&pool);
    juce::StringArray files;
    // The names are deliberately not in alphabetical order, so an import that sorted them would
    // fail the check of the order.
    for (const char* name : {"dropped-c.wav", "dropped-a.wav", "dropped-b.wav"})
        files.add(soxFile(name, 44100, {"1", "sine", "330"}));
    // The text file comes last, so indexes 0 to 2 are the audio files looked up later. It is
    // refused on its own but does not spoil a drag that also holds audio.
    files.add(homeFile("notes.txt").getFullPathName());
    homeFile("notes.txt").replaceWithText("not audio");
    ASSERT_TRUE(list().isInterestedInFileDrag(files));
    EXPECT_FALSE(list().isInterestedInFileDrag({homeFile("notes.txt").getFullPathName()}));

    const auto at = pointInRow(1);
    list().fileDragEnter(files, at.x, at.y);
    list().fileDragMove(files, at.x, at.y);
    EXPECT_TRUE(list().getTableListBox().isDragOver());
    list().filesDropped(files, at.x, at.y);
    // The import finishes through messages, so the test waits up to 60 seconds for 2 + 3 = 5 rows.
    ASSERT_TRUE(runMessagesUntil([this] { return list().getNumRows() == 5; }, 60000));
    VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);

    std::vector<juce::int64> expected{ids[0]};
    // The import gives the tracks their ids, so they are looked up in the database by the path of
    // the file.
    for (int i = 0; i < 3; ++i)
        expected.push_back(std::stoll(tool("SELECT track_id FROM tracks WHERE location = '" +
                                           files[i].toStdString() + "'")));
    expected.push_back(ids[1]);
    EXPECT_EQ(blockTrackIds(), expected);
    EXPECT_FALSE(list().getTableListBox().isDragOver());
    EXPECT_EQ(list().getDropRow(), -1);
}

TEST_F(PlayListTest, TheListTakesComputerTracksAndMixesButNothingFromTheDevice)
{
    struct Case
    {
        juce::String description;
        bool taken;
    };
    // Both the source and the kind decide: tracks are taken from the computer but not from the
    // device, and cases are refused even from the computer.
    for (const Case& c : {Case{tracksDescription({1}), true}, Case{tracksDescription({1}, "device"), false},
                          Case{"<mixs source=\"computer\"><mix localID=\"4\"/></mixs>", true},
                          Case{"<itemFromMixView source=\"computer\"><item localID=\"1\"/></itemFromMixView>", true},
                          Case{"<cases source=\"computer\"><case localID=\"4\"/></cases>", false}})
        EXPECT_EQ(list().isInterestedInDragSource({c.description, nullptr, {}}), c.taken) << c.description;
}

TEST_F(PlayListTest, ADroppedMixOpensItsFirstMixAndARefusedTrackLeavesTheMixAlone)
{
    const auto ids = showTracks(1);
    // The first attribute is written in capitals, so the id must be found whatever its case. Of
    // the two mixes just the first, 12, is opened.
    dropAt("<mixs source=\"computer\"><mix LOCALID=\"12\"/><mix localID=\"13\"/></mixs>", pointInRow(0));
    EXPECT_EQ(frame.mixTab().openedMixes, std::vector<juce::int64>{12});

    tl::TrackMd broken = makeTrack("not audio");
    broken.location = homeFile("broken.wav").getFullPathName();
    // The file exists but holds text, so the refusal comes from reading it as audio and not from a
    // file that cannot be found.
    homeFile("broken.wav").replaceWithText("no sound here");
    const auto brokenId = addTrack(broken);
    dropAt(tracksDescription({brokenId}), pointInRow(0));
    EXPECT_EQ(blockTrackIds(), ids);
    EXPECT_FALSE(boxes.shown.empty()) << "the user was told";
}

TEST_F(PlayListTest, TheDragOfRowsNamesTheirTracksAsMixViewItemsOfTheLibrary)
{
    const auto ids = showTracks(3);
    selectRows({0, 2});
    // The items follow the order of the rows, and row 1, which is not selected, is left out.
    const auto description = list().getDragSourceDescription(list().getSelectedRows()).toString();
    EXPECT_EQ(description, "<itemFromMixView source=\"device\"><item localID=\"" + juce::String(ids[0]) +
                               "\"/><item localID=\"" + juce::String(ids[2]) + "\"/></itemFromMixView>")
        << "the test's library is not the program's computer library";
}

TEST_F(PlayListTest, TheContextMenuRatesTheSelectedTracksAndOffersTheFileOnlyForOneRow)
{
    const auto ids = showTracks(3);
    selectRows({0, 2});
    boxes.answers = {5}; // rating 4
    auto& listBox = list().getTableListBox();
    const auto row = pointInRow(1, 0.5f);
    // The click lands on row 1, which is not selected, and just the release is sent, so the
    // selection stays at rows 0 and 2. The event belongs to the list box, so the row's height is
    // converted from the list's coordinates.
    list().mouseUp(mouseEventAt(listBox, row.x, listBox.getLocalPoint(&list(), row).y, rightButton));
    ASSERT_EQ(boxes.menus.size(), 1u);
    const auto hasItem = [](const auto& items, int id) {
        return std::any_of(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
    };
    EXPECT_FALSE(hasItem(boxes.menus[0], 8)) << "no file for two rows";
    EXPECT_TRUE(hasItem(boxes.menus[0], 10));
    // The two selected tracks have rating 4, while the clicked one in the middle keeps 0: the menu
    // acts on the selection and not on the row under the pointer.
    EXPECT_EQ(tool("SELECT track_id, rating FROM tracks ORDER BY track_id"),
              std::to_string(ids[0]) + "|4\n" + std::to_string(ids[1]) + "|0\n" + std::to_string(ids[2]) + "|4");

    selectRows({1});
    list().mouseUp(mouseEventAt(listBox, row.x, listBox.getLocalPoint(&list(), row).y, rightButton));
    ASSERT_EQ(boxes.menus.size(), 2u);
    EXPECT_TRUE(hasItem(boxes.menus[1], 8));
    EXPECT_FALSE(hasItem(boxes.menus[1], 9)) << "the play list does not offer analysis";
}
} // namespace play_list
