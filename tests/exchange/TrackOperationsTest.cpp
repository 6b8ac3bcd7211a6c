// Background deletion of track files and the clean-up of device files no track refers to, on a
// device volume of the test's own, checked with find and sqlite3.
#include "exchange/helpers/TrackFiles.h"
#include "exchange/trackops/DeviceUnreferencedFilesDeleter.h"
#include "exchange/trackops/FileDeleterThreadJob.h"
#include "exchange/trackops/LibrarySyncState.h"
#include "exchange/trackops/TrackOperations.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "musicdb/database/DatabaseFile.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/exchange/support/FreshComputerLibrary.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ToolRunner.h"

#include <gmock/gmock.h>

namespace
{
// Gives each test a mounted device with its own library and the singletons that work on it. The
// file helpers are public and static because the plain tests of the deleter jobs use them too.
class TrackOperationsOnDevice : public DeviceFixture
{
public:
    // Files below the folder, by their relative paths.
    static void createFiles(const juce::File& folder, const juce::StringArray& relativePaths)
    {
        // Creating a file also creates the folders above it. A failed assertion leaves just this
        // helper, so the calling test goes on with the failure recorded.
        for (const auto& path : relativePaths)
            ASSERT_TRUE(folder.getChildFile(path).create().wasOk()) << path;
    }

    // find's listing of what the folder holds, relative paths sorted and separated by blanks.
    static std::string listing(const juce::File& folder)
    {
        // The minimum depth leaves out the folder itself. Folders are listed along with files, so
        // an empty folder left behind shows up in the result.
        auto paths = juce::StringArray::fromLines(
            runTool("find", {folder.getFullPathName().toStdString(), "-mindepth", "1", "-printf", "%P\\n"}));
        paths.removeEmptyStrings();
        // The order in which find walks a folder is not fixed, and the expected strings need a
        // fixed one.
        paths.sort(false);
        return paths.joinIntoString(" ").toStdString();
    }

protected:
    FreshComputerLibrary fresh;
    juce::File root;
    MusicRepository* device = nullptr;
    TrackOperations& operations = *TrackOperations::getInstance();

    TrackOperationsOnDevice()
    {
        makeLink(); // the fresh library's holder learns the device link again
        juce::MessageManager::getInstance(); // this thread is the message thread, before any scan posts
        // The volume is named after the running test, so tests do not share a device folder.
        root = mountDevice(testing::UnitTest::GetInstance()->current_test_info()->name());
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
            juce::File(VANTRELLE_TEST_SOURCE_DIR).getSiblingFile("Resources/languages/English.txt"), false));
        // The database is created and closed here before the holder opens it, so the two handles
        // never overlap.
        DatabaseFile::open(RepositoryHolder::getDeviceMusicDbPath(), MusicRepository::libraryFlags).reset();
        device = RepositoryHolder::getDeviceRepository();
    }
    ~TrackOperationsOnDevice() override
    {
        // The deletion jobs and the scan work on the device library, so their owners go before it
        // is closed.
        TrackOperations::deleteInstance();
        DeviceUnreferencedFilesDeleter::deleteInstance();
        // The hook refers to a local variable of the test that set it and must not be carried over
        // into the next test.
        setLibrarySyncingHook(nullptr);
        RepositoryHolder::closeDeviceRepository();
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    // Rows are added without their files, so a test decides separately what is on the disk and
    // what the library refers to.
    static juce::int64 addTrackRow(MusicRepository& repository, const juce::String& location)
    {
        tl::TrackMd track;
        track.title = location.fromLastOccurrenceOf("/", false, false);
        track.location = location;
        ScopedTransaction transaction(repository);
        const auto id = repository.insertTrack(transaction, track);
        transaction.commit();
        return id;
    }

    // Worked out anew at each call; it needs the mounted device and the English texts set up by
    // the constructor.
    juce::File trackFolder() const { return juce::File(getPathOnDevice()); }

    std::string deviceQuery(const std::string& sql)
    {
        device->flush();
        return sqliteToolQuery(RepositoryHolder::getDeviceMusicDbPath().toStdString(), sql);
    }

    // Runs the scan to its end and lets the message thread take its result.
    static void runScanToTheEnd()
    {
        auto& deleter = *DeviceUnreferencedFilesDeleter::getInstance();
        // The end of the thread is not enough: the result still waits for the message thread,
        // which is this one. Messages are therefore run until both are done, for at most ten
        // seconds.
        ASSERT_TRUE(runMessagesUntil([&] { return !deleter.isThreadRunning() && !deleter.hasWaitingResult(); }, 10000));
    }
};

// A job that holds its pool thread until released or told to exit.
class HeldJob : public juce::ThreadPoolJob
{
public:
    juce::WaitableEvent entered, released;
    // The flag belongs to the test, so it can still be read once the job has ended.
    std::atomic<bool>* sawExit;

    explicit HeldJob(std::atomic<bool>* exitSeen) : juce::ThreadPoolJob("held"), sawExit(exitSeen) {}

    JobStatus runJob() override
    {
        entered.signal();
        // The wait is cut into steps of 5 ms so that a request to exit is noticed soon. A release
        // ends the loop without touching the flag, which tells the two endings apart.
        while (!released.wait(5))
            if (shouldExit())
            {
                *sawExit = true;
                break;
            }
        return jobHasFinished;
    }
};

// Records the files its kind deletes instead of deleting them.
template <class Job>
class RecordingDeleterJob : public Job
{
public:
    // Refers to the test's own list, which has to outlive the job.
    std::vector<juce::String>& deleted;

    RecordingDeleterJob(std::vector<FileDeleterEntry> entries, std::vector<juce::String>& record)
        : Job(std::move(entries), true), deleted(record)
    {
    }

protected:
    // Replaces the step that touches the disk, so the paths in the test need not exist.
    void deleteFile(const juce::String& path) override { deleted.push_back(path); }
};

TEST(FileDeleterJobs, EachRunTakesOneEntryLastFirstAndDeletesTheFilesOfItsKind)
{
    const std::vector<FileDeleterEntry> entries{{"/a1", "/a2", "/a3"}, {"/b1", "/b2", "/b3"}, {"/c1", "/c2", "/c3"}};
    std::vector<juce::String> computerOrder, deviceOrder;
    RecordingDeleterJob<ComputerFileDeleterThreadJob> computer(entries, computerOrder);
    RecordingDeleterJob<DeviceFileDeleterThreadJob> device(entries, deviceOrder);
    for (juce::ThreadPoolJob* job : std::initializer_list<juce::ThreadPoolJob*>{&computer, &device})
    {
        // Three entries take three runs, and even the run that takes the last entry asks to be run
        // again. The fourth finds the list empty and reports the end.
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(job->runJob(), juce::ThreadPoolJob::jobNeedsRunningAgain);
        EXPECT_EQ(job->runJob(), juce::ThreadPoolJob::jobHasFinished);
    }
    // The computer job deletes the third and then the second path of an entry and leaves the first
    // alone. The device job deletes the first and then the second. Both begin with the last entry,
    // c.
    EXPECT_THAT(computerOrder, testing::ElementsAre("/c3", "/c2", "/b3", "/b2", "/a3", "/a2"));
    EXPECT_THAT(deviceOrder, testing::ElementsAre("/c1", "/c2", "/b1", "/b2", "/a1", "/a2"));
}

TEST(FileDeleterJobs, EmptyParentFoldersGoAtMostThreeLevelsUpAndAFolderWithAHiddenFileStays)
{
    const auto base = FreshComputerLibrary().folder;
    TrackOperationsOnDevice::createFiles(base, {"1/2/3/4/deep.mp3", "x/.hidden", "x/y/shallow.mp3"});
    // The file has to go first, because its folder would not count as empty while it is there.
    ASSERT_TRUE(base.getChildFile("1/2/3/4/deep.mp3").deleteFile());
    // With a limit of three, the folders 4, 3 and 2 are removed. Folder 1 is empty as well but
    // lies one level too high.
    removeEmptyParentFolders(base.getChildFile("1/2/3/4/deep.mp3"), 3);
    ASSERT_TRUE(base.getChildFile("x/y/shallow.mp3").deleteFile());
    // Folder y is removed, but x still holds .hidden, so the climb ends there before the limit is
    // reached.
    removeEmptyParentFolders(base.getChildFile("x/y/shallow.mp3"), 3);
    EXPECT_EQ(TrackOperationsOnDevice::listing(base), "1 x x/.hidden");
}

TEST(TrackSpeeds, ClampSpeedsKeepsEverySpeedWithinZeroAndTwo)
{
    AudioClip::SpeedMap entries{{0, -0.5f, 0}, {10, 1.3f, 1}, {20, 2.5f, 2}};
    // The list is changed in place: -0.5 rises to 0, 2.5 falls to 2, and 1.3 lies within the range
    // and must come back exactly as it was.
    TrackOperations::clampSpeeds(entries);
    EXPECT_THAT(entries, testing::ElementsAre(testing::Field(&AudioClip::speed_entry::speed, 0.0f),
                                              testing::Field(&AudioClip::speed_entry::speed, 1.3f),
                                              testing::Field(&AudioClip::speed_entry::speed, 2.0f)));
}

TEST_F(TrackOperationsOnDevice, DeletingDeviceTracksRemovesTheirFilesAndEmptyFoldersButNothingOutsideTheTrackFolder)
{
    createFiles(trackFolder(), {"1/2/a.mp3", "1/2/a.str", "3/4/5/6/7/b.mp3", "3/4/5/6/7/b.str", "3/kept.mp3"});
    createFiles(root, {"outside.mp3", "outside.str"});
    // The third location climbs two levels out of .Vantrelle/Music and so names outside.mp3 in the
    // device's root. Its row is deleted like the others, but the file and its sidecar must stay.
    const std::vector<juce::int64> ids{addTrackRow(*device, "/vrdb_tracks/1/2/a.mp3"),
                                       addTrackRow(*device, "/vrdb_tracks/3/4/5/6/7/b.mp3"),
                                       addTrackRow(*device, "/vrdb_tracks/../../outside.mp3")};
    const auto kept = addTrackRow(*device, "/vrdb_tracks/3/kept.mp3");

    operations.deleteTracks(*device, ids, false);
    operations.stopDeviceFileJobs(); // waits for the deletion job

    // For b.mp3 the folders 7, 6 and 5 are removed, and 4 stays although it is empty. For a.mp3
    // both 2 and 1 go.
    EXPECT_EQ(listing(trackFolder()), "3 3/4 3/kept.mp3") << "three empty levels above b.mp3 went, the fourth stays";
    EXPECT_TRUE(root.getChildFile("outside.mp3").existsAsFile());
    EXPECT_TRUE(root.getChildFile("outside.str").existsAsFile());
    EXPECT_EQ(deviceQuery("SELECT group_concat(track_id) FROM tracks"), std::to_string(kept));
}

TEST_F(TrackOperationsOnDevice, DeletingComputerTracksRemovesOnlyTheirCacheFiles)
{
    auto& computer = *RepositoryHolder::getComputerRepository();
    const auto music = fresh.folder.getChildFile("music");
    createFiles(music, {"x.mp3", "y.mp3"});
    std::vector<juce::int64> ids;
    for (const auto* name : {"x.mp3", "y.mp3"})
    {
        // Each track gets a cache file of both kinds, so the final search proves that they were
        // removed and not merely absent.
        const auto location = music.getChildFile(name).getFullPathName();
        ids.push_back(addTrackRow(computer, location));
        for (int kind : {0, 1})
            ASSERT_TRUE(juce::File(getCacheFilePath(kind, location, 0)).create().wasOk());
    }

    operations.deleteTracks(computer, ids, true);
    // Cache files are deleted by a background job too, so the checks wait for the pool here as
    // well.
    operations.stopDeviceFileJobs();

    EXPECT_EQ(listing(music), "x.mp3 y.mp3");
    const auto dataRoot = juce::File(getDataFolderPath(0)).getParentDirectory().getFullPathName().toStdString();
    // The brackets are passed as arguments of their own and tie the two name patterns together, so
    // that the file type applies to both.
    EXPECT_EQ(runTool("find", {dataRoot, "-type", "f", "(", "-name", "*.str", "-o", "-name", "*.dat", ")"}), "");
    computer.flush();
    EXPECT_EQ(sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), "SELECT count(*) FROM tracks"), "0");
}

TEST_F(TrackOperationsOnDevice, TheScanRemovesUnreferencedAudioFilesWithTheirSidecarsAndNeverALoneSidecar)
{
    // The cases are two referenced files, an unreferenced one with a sidecar, a sidecar without
    // audio, and an unreferenced file alone in its folder.
    createFiles(trackFolder(), {"1/2/a.mp3", "1/2/b.mp3", "1/2/c.mp3", "1/2/c.str", "1/2/d.str", "9/e.mp3"});
    addTrackRow(*device, "/vrdb_tracks/1/2/a.mp3");
    // The doubled slash must not hide the reference: the row still stands for 1/2/b.mp3, and that
    // file has to survive.
    addTrackRow(*device, "/vrdb_tracks//1/2/b.mp3");

    // The result is false when a scan was started and true when none was.
    EXPECT_FALSE(operations.startDeviceUnreferencedFilesCleanup()) << "the scan was started";
    runScanToTheEnd();

    const std::string expected = "1 1/2 1/2/a.mp3 1/2/b.mp3 1/2/d.str";
    // The scan's result is turned into deletion jobs that finish later, so the listing is polled.
    // The outcome is ignored because the comparison below shows the difference if time runs out.
    runMessagesUntil([&] { return listing(trackFolder()) == expected; }, 10000);
    EXPECT_EQ(listing(trackFolder()), expected);
}

TEST_F(TrackOperationsOnDevice, ADeviceTrackDeletionStopsTheScanAndItsJobsBeforeItsOwnJobIsQueued)
{
    createFiles(trackFolder(), {"1/a.mp3", "1/a.str", "2/unreferenced.mp3"});
    const auto track = addTrackRow(*device, "/vrdb_tracks/1/a.mp3");
    std::atomic<bool> cleanupInterrupted{false}, laterInterrupted{false};
    auto* cleanupJob = new HeldJob(&cleanupInterrupted);

    ASSERT_FALSE(operations.startDeviceUnreferencedFilesCleanup());
    operations.addJob(cleanupJob);
    // The job must already be running when the deletion begins; one still waiting in the pool
    // would never see the request to exit.
    ASSERT_TRUE(cleanupJob->entered.wait(5000));
    EXPECT_FALSE(operations.hasPendingJobs()) << "only clean-up work is queued";

    operations.deleteTracks(*device, {track}, false);
    // This can be checked straight away because deleteTracks returns after the interrupted job has
    // ended.
    EXPECT_TRUE(cleanupInterrupted);
    EXPECT_FALSE(DeviceUnreferencedFilesDeleter::getInstance()->isThreadRunning());

    auto* later = new HeldJob(&laterInterrupted);
    operations.addJob(later);
    EXPECT_TRUE(operations.hasPendingJobs()) << "after a device deletion the pool's jobs count";
    // Released before the call below, which waits for this job to finish by itself and does not
    // tell it to exit.
    later->released.signal();
    operations.stopDeviceFileJobs();
    // A second call finds nothing left to wait for and must simply return.
    operations.stopDeviceFileJobs();
    EXPECT_FALSE(laterInterrupted) << "a device deletion's work is never interrupted";
    // Track 1 lost its file, sidecar and folder, while the unreferenced file stays because the
    // stopped scan deletes nothing.
    EXPECT_EQ(listing(trackFolder()), "2 2/unreferenced.mp3");
}

TEST_F(TrackOperationsOnDevice, WhileASynchronisationRunsNoScanStartsAndAWaitingResultIsDropped)
{
    createFiles(trackFolder(), {"1/unreferenced.mp3"});
    bool syncing = true;
    // The hook reads the variable at the time of each question, so changing it below switches the
    // state for the code under test.
    setLibrarySyncingHook([&] { return syncing; });
    auto& deleter = *DeviceUnreferencedFilesDeleter::getInstance();

    EXPECT_TRUE(operations.startDeviceUnreferencedFilesCleanup()) << "nothing started";
    EXPECT_FALSE(deleter.isThreadRunning());

    syncing = false;
    ASSERT_FALSE(operations.startDeviceUnreferencedFilesCleanup());
    // Waits without running messages, so the finished scan's result stays undelivered, which is
    // the state the next checks need.
    ASSERT_TRUE(deleter.waitForThreadToExit(10000));
    ASSERT_TRUE(deleter.hasWaitingResult());
    EXPECT_TRUE(operations.startDeviceUnreferencedFilesCleanup()) << "a waiting result starts no second scan";
    // Synchronisation begins after the scan has ended but before its result is delivered. The
    // result is then taken and dropped, and the unreferenced file remains.
    syncing = true;
    runScanToTheEnd();

    EXPECT_EQ(listing(trackFolder()), "1 1/unreferenced.mp3");
}
} // namespace
