// Deleting tracks from a track view over the program's computer library (and a device library),
// judged by the sqlite3 tool, the boxes asked and the files found in the test HOME's trash.
#include "foundation/osal/Trash.h"
#include "foundation/pool/WorkerPool.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "libraryviews/tracks/TracksToBeDeletedJob.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <atomic>

namespace track_deletion
{
using Kind = RecordingMessageBoxes::Kind;
using namespace std::chrono_literals;

juce::File home()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// Adds a track titled name whose audio file (a few bytes) is music/<name>.mp3; its id.
juce::int64 addSong(MusicRepository& library, const juce::String& name)
{
    // songFile() and trashed() rebuild their paths from the same name, so this pattern and theirs
    // must change together.
    const auto file = home().getChildFile("music/" + name + ".mp3");
    // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(file.getParentDirectory().createDirectory());
    EXPECT_TRUE(file.replaceWithText("audio of " + name));
    tl::TrackMd track;
    track.title = name;
    track.location = file.getFullPathName();
    track.file_size = 12;
    track.track_flags = 2; // analysed: the analyser leaves the library alone
    ScopedTransaction transaction(library);
    const auto id = library.insertTrack(transaction, track);
    // The sqlite3 tool reads the database from outside, so the row has to be committed before a
    // test counts it.
    transaction.commit();
    return id;
}

juce::File songFile(const juce::String& name)
{
    return home().getChildFile("music/" + name + ".mp3");
}

juce::File trashed(const juce::String& name)
{
    return osal::userTrashFolder().getChildFile("files/" + name + ".mp3");
}

// Waits up to 10 s until the process-wide worker pool holds no job.
bool waitForIdlePool()
{
    for (int waited = 0; waited < 10000; waited += 10)
    {
        // The count includes running jobs as well as waiting ones, so 0 means that a queued file
        // move has also ended.
        if (getWorkerThreadPool().getNumJobs() == 0)
            return true;
        juce::Thread::sleep(10);
    }
    // A timeout is reported to the caller, which asserts on it rather than looking at files that a
    // job may still be moving.
    return false;
}

// Occupies one thread of the worker pool until released.
class BlockingJob : public juce::ThreadPoolJob
{
public:
    // Keeps a reference, so the flag must live until the job has ended.
    explicit BlockingJob(std::atomic<bool>& released) : juce::ThreadPoolJob("Blocking"), released(released) {}
    JobStatus runJob() override
    {
        // Nothing but the flag ends this loop, so a test that adds such a job has to set it before
        // waiting for an idle pool.
        while (!released)
            juce::Thread::sleep(5);
        return jobHasFinished;
    }

private:
    std::atomic<bool>& released;
};

// A computer track view, sorted by title, over the program's computer library holding the songs
// "a", "b" and "c" (ids in that order), with boxes that the test answers.
class TrackDeletion : public TrackViewFixture
{
protected:
    TrackDeletion()
    {
        settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true);
        // The test HOME and the library are the process's: earlier tests leave theirs behind.
        osal::userTrashFolder().deleteRecursively();
        {
            // The lock is passed to removeAllTracks() as proof that it is held, and its block ends
            // before addSong() opens transactions of its own.
            const MusicRepository::WriteLock lock(library);
            library.removeAllTracks(lock);
        }
        // The ids are kept because the library is not new for each test. Tests name a song by its
        // index here, 0 for "a" to 2 for "c", and never assume an id.
        for (const auto* name : {"a", "b", "c"})
            ids.push_back(addSong(library, name));
        // Made after the songs are in the library, and show() then refreshes the list, so the rows
        // are there when a test begins.
        view = makeComputerView(library);
        show(*view);
    }

    static void show(TrackLibraryComponent& shown)
    {
        shown.setSize(900, 400);
        // Sorting by title gives a fixed row order, and clearing the filter keeps it from hiding a
        // song.
        shown.setSort(TrackColumn::title, false);
        shown.clearFilter();
        shown.refreshList();
    }
    static void select(TrackLibraryComponent& shown, std::vector<juce::int64> selected)
    {
        // Selects by track id instead of row number: the ids are set first, then selectTracks() is
        // called to apply them to the list.
        shown.getTrackTable()->setSelectedIds(std::move(selected));
        shown.getTrackTable()->selectTracks(false, -1, -1);
    }
    // How many of the tracks the library file still holds, as sqlite3 counts them.
    std::string rowsLeft(std::initializer_list<size_t> indexes)
    {
        // Takes indexes into ids, not track ids. rowsLeft({0, 1}) gives "2" while both songs are
        // there and "0" once both are gone.
        juce::StringArray listed;
        for (const auto index : indexes)
            listed.add(juce::String(ids[index]));
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(),
                               "SELECT count(*) FROM tracks WHERE track_id IN (" + listed.joinIntoString(",").toStdString() + ")");
    }
    // Ticks control 1080, the box for moving the files to the bin, and then presses control 1,
    // Yes.
    DialogScript confirmWithTrash() { return DialogScript().check(1080, true).press(1); }

    MusicRepository& library = *RepositoryHolder::getComputerRepository();
    std::vector<juce::int64> ids;
    std::unique_ptr<ComputerTrackLibraryComponent> view;
    RecordingMessageBoxes boxes;
};

TEST_F(TrackDeletion, TheDialogNamesTracksThatASavedMixUsesAndCountsTheOthers)
{
    // Puts song "c" into a saved mix, so that index 2 below is the referenced track while 0 and 1
    // stay free.
    const auto mixId = library.insertMix({});
    {
        const MusicRepository::WriteLock lock(library);
        ScopedTransaction transaction(library);
        library.insertMixTrack(lock, transaction, mixId, ids[2], 0, 0);
        transaction.commit();
    }
    struct Case
    {
        std::vector<size_t> selected;
        const char *title, *message;
    };
    // One free track gets the singular message and two get the plural. A track used by a mix gets
    // both a title and a message of its own.
    const Case cases[] = {
        {{0}, "remove_track_title", "remove_track_from_library_message"},
        {{0, 1}, "remove_track_title", "remove_tracks_from_library_message"},
        {{2}, "referenced_track_remove_title", "referenced_track_remove_message"},
    };
    for (const auto& c : cases)
    {
        std::vector<juce::int64> selected;
        for (const auto index : c.selected)
            selected.push_back(ids[index]);
        select(*view, selected);
        // The recorder collects boxes over the whole test, so without this the count of 1 below
        // would fail from the second case on.
        boxes.shown.clear();
        view->getTrackTable()->deleteSelectedTracks(); // the dialog closes with No

        ASSERT_EQ(boxes.shown.size(), 1u) << c.message;
        EXPECT_EQ(boxes.shown[0].kind, Kind::dialog);
        EXPECT_EQ(boxes.shown[0].message, "IDD_FILE_DELETE_DIALOG");
        EXPECT_EQ(boxes.shown[0].title, c.title);
        EXPECT_EQ(boxes.lastDialogControls[1079].text, c.message);
        EXPECT_EQ(boxes.lastDialogControls[1080].text, "remove_track_also_move_to_bin");
        // The bin box starts unticked, so moving files takes a deliberate choice.
        EXPECT_FALSE(boxes.lastDialogControls[1080].checked);
        EXPECT_EQ(boxes.lastDialogControls[1].text, "yes");
        EXPECT_EQ(boxes.lastDialogControls[2].text, "no");
        // The answer No must leave all three rows, which also lets the next case start from the
        // same library.
        EXPECT_EQ(rowsLeft({0, 1, 2}), "3") << "No keeps the tracks";
        EXPECT_EQ(view->getTrackTable()->getTableListBox().getNumSelectedRows(), int(c.selected.size()))
            << "the selection is applied again";
    }
}

TEST_F(TrackDeletion, EveryTrackSelectedLeavesTheLibraryAndThePlayerIsEmptied)
{
    // Loads one of the songs about to be deleted, so that the player has something to give up.
    // Afterwards its loaded track is -1.
    ASSERT_TRUE(view->playTrack(ids[1], false));
    ASSERT_EQ(player.loadedTrack, ids[1]);
    view->selectAll();
    // Presses Yes without touching the bin box, unlike confirmWithTrash().
    boxes.answers = {DialogScript().press(1)};

    view->getTrackTable()->deleteSelectedTracks();

    EXPECT_EQ(sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), "SELECT count(*) FROM tracks"), "0");
    EXPECT_TRUE(view->getRows().empty());
    EXPECT_EQ(player.loadedTrack, -1);
    EXPECT_EQ(boxes.shown.size(), 1u) << "nothing failed";
    // Waits first, so that a file move queued by mistake would have happened before the files are
    // checked.
    ASSERT_TRUE(waitForIdlePool());
    for (const auto* name : {"a", "b", "c"})
        EXPECT_TRUE(songFile(name).existsAsFile()) << "without the check box the files stay: " << name;
}

TEST_F(TrackDeletion, OnTheDeviceAPlainOkCancelBoxAsksAndNoFileGoesToTheTrash)
{
    // The folder must exist before the repository creates its database in it.
    ASSERT_TRUE(home().getChildFile("device").createDirectory());
    const auto devicePath = home().getChildFile("device/music.db").getFullPathName();
    MusicRepository device(devicePath, MusicRepository::libraryFlags, 2000, "TestEditor");
    // The row goes into the device's library, but addSong() writes the audio under the test's own
    // music folder, so the file check below looks there.
    const auto id = addSong(device, "d");
    auto deviceView = makeDeviceView(device);
    show(*deviceView);
    select(*deviceView, {id});
    // A plain number answers a simple box by button, here 1 for OK. The library dialog needs a
    // DialogScript instead.
    boxes.answers = {1};

    deviceView->getTrackTable()->deleteSelectedTracks();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, Kind::okCancel);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::question);
    EXPECT_EQ(boxes.shown[0].title, "remove_track_title");
    EXPECT_EQ(boxes.shown[0].message, "remove_track_from_library_message");
    EXPECT_EQ(boxes.shown[0].buttons, juce::StringArray({"", ""})) << "the default button texts";
    EXPECT_EQ(sqliteToolQuery(devicePath.toStdString(), "SELECT count(*) FROM tracks"), "0");
    ASSERT_TRUE(waitForIdlePool());
    EXPECT_TRUE(songFile("d").existsAsFile());
    // This can be asserted because the fixture deleted the trash folder at the start, so its
    // presence would mean that something was moved.
    EXPECT_FALSE(osal::userTrashFolder().exists());
}

TEST_F(TrackDeletion, TheFilesGoToTheTrashOnlyAfterTheirRowsLeftTheLibrary)
{
    // Both pool threads busy: the trash job can only wait in the queue while the deletion runs.
    std::atomic<bool> released{false};
    // The second argument makes the pool delete the job when it is done. Each job holds one thread
    // until released is set.
    getWorkerThreadPool().addJob(new BlockingJob(released), true);
    getWorkerThreadPool().addJob(new BlockingJob(released), true);
    select(*view, {ids[0], ids[1]});
    boxes.answers = {confirmWithTrash()};

    view->getTrackTable()->deleteSelectedTracks();

    // These checks are EXPECT on purpose of flow: an ASSERT that failed would leave the test
    // before released is set, with both jobs still reading a local variable.
    EXPECT_EQ(rowsLeft({0, 1}), "0");
    EXPECT_TRUE(songFile("a").existsAsFile() && songFile("b").existsAsFile()) << "no file moved before the rows left";
    // Frees both threads, so the waiting trash job can run and the pool can become idle.
    released = true;
    ASSERT_TRUE(waitForIdlePool());
    for (const auto* name : {"a", "b"})
    {
        EXPECT_FALSE(songFile(name).exists()) << name;
        EXPECT_TRUE(trashed(name).existsAsFile()) << name;
        // The trash keeps a .trashinfo file beside the moved one, under info/ with the full file
        // name, so "a" gives info/a.mp3.trashinfo.
        EXPECT_TRUE(osal::userTrashFolder().getChildFile(juce::String("info/") + name + ".mp3.trashinfo").existsAsFile());
    }
    EXPECT_EQ(rowsLeft({2}), "1");
    EXPECT_TRUE(songFile("c").existsAsFile());
}

TEST_F(TrackDeletion, ARemovalThatFailsQueuesNoFileForTheTrash)
{
    // A second repository on the same database file, opened for reading. The songs were added
    // through the fixture's writable one, so the view has rows to select but cannot remove them.
    MusicRepository readOnly(RepositoryHolder::getComputerMusicDbPath(), MusicRepository::readOnlyAccess, 2000, "TestEditor");
    auto readOnlyView = makeComputerView(readOnly);
    show(*readOnlyView);
    select(*readOnlyView, {ids[0], ids[1]});
    boxes.answers = {confirmWithTrash()};

    readOnlyView->getTrackTable()->deleteSelectedTracks();

    // The first box is the confirmation, answered with the bin box ticked. The second reports the
    // failure.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].kind, Kind::okCancel);
    EXPECT_EQ(boxes.shown[1].icon, MessageBoxIcon::none);
    EXPECT_EQ(boxes.shown[1].title, "could_not_remove_track_title");
    EXPECT_EQ(boxes.shown[1].message, "could_not_remove_track_message");
    EXPECT_EQ(rowsLeft({0, 1}), "2");
    // An idle pool makes the next two checks meaningful, since a wrongly queued move would be
    // finished by now.
    ASSERT_TRUE(waitForIdlePool());
    EXPECT_TRUE(songFile("a").existsAsFile() && songFile("b").existsAsFile());
    EXPECT_FALSE(trashed("a").exists() || trashed("b").exists());
}

TEST(TrashJob, ALockedFileIsTriedFiveTimesThenSkippedAndTheNextFileStartsAfresh)
{
    juce::StringArray paths;
    // Taking write access from the folder is what blocks the move: on Linux, moving a file out of
    // a folder changes the folder, not the file.
    std::vector<std::unique_ptr<ReadOnlyFile>> lockedFolders;
    for (const auto* name : {"locked1/a.mp3", "locked2/b.mp3", "free/c.mp3"})
    {
        const auto file = home().getChildFile(name);
        ASSERT_TRUE(file.getParentDirectory().createDirectory() && file.replaceWithText(name));
        paths.add(file.getFullPathName());
        // The path has just been added, so the size is 1 and 2 for the two locked files and 3 for
        // the free one.
        if (paths.size() <= 2)
            lockedFolders.push_back(std::make_unique<ReadOnlyFile>(file.getParentDirectory()));
    }
    // Folder permissions do not bind root, for example, so the tries would succeed and the
    // expected counts could not come out.
    if (!lockedFolders.front()->holds())
        GTEST_SKIP() << "this user can change any folder";
    // This file is never created, so the job also meets a path that no longer exists.
    paths.add(home().getChildFile("gone/d.mp3").getFullPathName());
    std::vector<std::chrono::milliseconds> pauses;
    // The pause is handed in as a function that just records its length, so the test need not
    // sleep through the retries.
    TracksToBeDeletedJob job([&pauses](std::chrono::milliseconds pause) { pauses.push_back(pause); });
    for (const auto& path : paths)
        job.addFile(path);

    std::vector<size_t> pausesAfterEachRun;
    // Calls the job directly, as a pool would, until it stops asking for another run. The first
    // locked file gives 1, 2, 3, 4 and again 4, since no pause follows the fifth try. The second
    // gives 5 to 8 and again 8, and the free and the gone file add two more 8s. That makes 12
    // runs, and a thirteenth ends the loop.
    while (job.runJob() == juce::ThreadPoolJob::jobNeedsRunningAgain)
        pausesAfterEachRun.push_back(pauses.size());

    // Five tries of each locked file with a pause between them, one of the free and of the gone file.
    EXPECT_EQ(pausesAfterEachRun, (std::vector<size_t>{1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 8, 8}));
    // Two locked files with four pauses each make 8, all of the same length, so the wait does not
    // grow from try to try.
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(8, 500ms));
    // Giving up leaves the locked files in place, and the free file after them still reaches the
    // trash.
    EXPECT_TRUE(juce::File(paths[0]).existsAsFile() && juce::File(paths[1]).existsAsFile());
    EXPECT_FALSE(juce::File(paths[2]).exists());
    EXPECT_TRUE(osal::userTrashFolder().getChildFile("files/c.mp3").existsAsFile());
}
} // namespace track_deletion
