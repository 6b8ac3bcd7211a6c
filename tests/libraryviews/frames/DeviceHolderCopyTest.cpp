// Copies to the device as the device holder classifies and starts them, and the removal of the
// device while a copy runs: a real computer library and a folder device, checked with sqlite3.
#include "exchange/helpers/TrackState.h"
#include "tests/exchange/sync/LibrarySyncFixture.h"
#include "tests/libraryviews/support/DeviceHolderParts.h"
#include "tests/support/GatedProgressPool.h"
#include "tests/support/LibraryViewMocks.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace
{
using testing::ElementsAre;

// Each test calls copyTracksToDevice and checks the code it returns: 1 when tracks went to the
// analyser, 2 when a copy is already running, 4 when one has started, 8 when the device has them
// all, 32 when only missing files were asked for and 64 when there is too little room.
class DeviceHolderCopy : public DeviceHolderParts, public LibrarySyncFixture
{
protected:
    DiscIdDictionary volumes{mounts};
    // Holds a copy when the progress text equals gate and lets it go on once released is
    // signalled.
    GatedProgressPool gated;
    testing::NiceMock<MockLibraryComponent> library;
    testing::NiceMock<MockComputerLibraryHolderComponent> computerHolder;
    // A strict mock fails on any call not expected, so the other tests also show that nothing was
    // queued for analysis.
    testing::StrictMock<MockTrackAnalyzerQueue> queue;

    DeviceHolderCopy()
    {
        VantrelleHolder::getInstance()->setProgressPoolComponent(&gated);
        ON_CALL(computerHolder, getLibraryComponent).WillByDefault(testing::Return(&library));
        ON_CALL(computerHolder, getTrackLibraryComponent).WillByDefault(testing::Return(&library.tracks));
        ON_CALL(library.tracks, getTrackAnalyzerQueue).WillByDefault(testing::Return(&queue));
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(&computerHolder);
        makeHolder(*link, volumes);
    }
    ~DeviceHolderCopy() override
    {
        // A copy still held at the gate would never become idle, so it is released before the
        // wait.
        gated.released.signal();
        // Asks without creating, so that a test that started no copy does not make a synchroniser
        // just to tear it down.
        if (TrackLibrarySyncer::getInstanceWithoutCreating() != nullptr)
            waitUntilIdle();
        holder.reset();
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(nullptr);
    }

    std::string deviceTitles() { return deviceQuery("SELECT title FROM tracks ORDER BY title"); }
};

TEST_F(DeviceHolderCopy, UnanalysedTracksAreQueuedAndNothingIsCopied)
{
    auto ids = addAnalysedTracks(3);
    changeComputerTrack(ids[1], trackColumnBit(TrackColumn::track_flags), [](tl::TrackMd& track) { track.track_flags = 0; });
    EXPECT_CALL(queue, addTracks(ElementsAre(ids[1])));
    // One track without analysis holds back the whole request, although the other two could be
    // copied.
    EXPECT_EQ(holder->copyTracksToDevice(ids), 1);
    EXPECT_FALSE(syncer.isSyncing());
    EXPECT_EQ(deviceTitles(), "");
}

TEST_F(DeviceHolderCopy, ACopyLargerThanTheFreeRoomIsRefused)
{
    const auto ids = addAnalysedTracks(2);
    // One byte less than the files need, the nearest value that must be refused.
    web.freeBytes = getTotalFileSize(*computer, ids) - 1;
    EXPECT_EQ(holder->copyTracksToDevice(ids), 64);
    EXPECT_FALSE(syncer.isSyncing());
}

TEST_F(DeviceHolderCopy, ACopyStartsOnceAndTracksOnTheDeviceAreNotCopiedAgain)
{
    const auto ids = addAnalysedTracks(3);
    // Stops the copy at a known point, so that the second request is sure to meet one that is
    // still running.
    gated.gate = juce::translate("synching_progress") + " (1/3)";
    EXPECT_EQ(holder->copyTracksToDevice(ids), 4);
    ASSERT_TRUE(gated.reached.wait(20000));
    EXPECT_EQ(holder->copyTracksToDevice(ids), 2) << "a copy while one runs";
    gated.released.signal();
    waitUntilIdle();
    EXPECT_EQ(deviceTitles(), "Track 1\nTrack 2\nTrack 3");

    EXPECT_EQ(holder->copyTracksToDevice(ids), 8);
    EXPECT_EQ(holder->getMissingFileCount(), 0);
    EXPECT_EQ(holder->getUnsupportedFileCount(), 0);
}

TEST_F(DeviceHolderCopy, MissingFilesStayBehindWhileTheOthersAreCopied)
{
    const auto ids = addAnalysedTracks(3);
    // This is the file of ids[1], so Track 2 is the one that stays behind.
    ASSERT_TRUE(juce::File(fresh.folder.getChildFile("music/track2.wav")).deleteFile());
    EXPECT_EQ(holder->copyTracksToDevice(ids), 4);
    EXPECT_EQ(holder->getMissingFileCount(), 1);
    waitUntilIdle();
    EXPECT_EQ(deviceTitles(), "Track 1\nTrack 3");
    EXPECT_EQ(holder->copyTracksToDevice({ids[1]}), 32) << "only missing files: nothing to copy";
}

TEST_F(DeviceHolderCopy, RemovingTheDeviceCancelsAndAwaitsARunningCopy)
{
    const auto ids = addAnalysedTracks(3);
    // Opens the device first, so that there is a library component whose removal can be seen at
    // the end.
    holder->checkDevice();
    ASSERT_NE(holder->getLibraryComponent(), nullptr);
    gated.gate = juce::translate("synching_progress") + " (1/3)";
    ASSERT_EQ(holder->copyTracksToDevice(ids), 4);
    ASSERT_TRUE(gated.reached.wait(20000));

    // The copy is let go a little after the removal began; a removal that hangs fails the run.
    juce::WaitableEvent removed;
    // setDeviceConnected blocks this thread until the copy has ended, while the copy waits at the
    // gate. Only another thread can open the gate, and it does so after 100 ms to let the removal
    // begin first.
    std::thread watchdog([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gated.released.signal();
        if (!removed.wait(5000))
        {
            std::fputs("the device removal hangs while a copy ends\n", stderr);
            std::abort();
        }
    });
    mounts.unmount(root.getFullPathName());
    holder->setDeviceConnected(false);
    // Reached only when the removal has returned. The watchdog waits 5 seconds for this signal and
    // otherwise aborts the process, since a blocked test could not fail by itself.
    removed.signal();
    watchdog.join();

    EXPECT_FALSE(syncer.isSyncing());
    EXPECT_FALSE(RepositoryHolder::hasDeviceRepository());
    EXPECT_EQ(holder->getLibraryComponent(), nullptr);
    // The device repository is closed by now, so its database file is read directly with the
    // sqlite tool.
    const auto db = root.getChildFile(".Vantrelle/music.db").getFullPathName().toStdString();
    EXPECT_EQ(sqliteToolQuery(db, "SELECT title FROM tracks ORDER BY title;"), "Track 1\nTrack 2")
        << "cancelled once the track being copied has ended";
    EXPECT_EQ(sqliteToolQuery(db, "PRAGMA integrity_check;"), "ok");
    // The condition is always false, so messages run for the full 100 ms.
    runMessagesUntil([] { return false; }, 100); // the synchroniser's last refresh
}
} // namespace
