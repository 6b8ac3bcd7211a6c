// One synchronisation at a time, cancelled between tracks, and a failing run that still ends cleanly.
#include "exchange/trackops/LibrarySyncState.h"
#include "tests/exchange/sync/LibrarySyncFixture.h"
#include "tests/support/GatedProgressPool.h"
#include "tests/support/LibraryViewMocks.h"

#include <gmock/gmock.h>

namespace
{
// Holds the synchronisation thread at a chosen progress text, so that a test can look at a running
// synchronisation and cancel it at a known point. The mocked library view counts its refreshes,
// which show that the views were told after the run.
class SyncControl : public LibrarySyncFixture
{
protected:
    GatedProgressPool gated;
    testing::NiceMock<MockLibraryComponent> library;
    testing::NiceMock<MockComputerLibraryHolderComponent> holder;
    std::atomic<int> refreshes{0};

    SyncControl()
    {
        // Takes the place of the pool the base constructor set, so tabs and updates are to be read
        // from gated here.
        VantrelleHolder::getInstance()->setProgressPoolComponent(&gated);
        ON_CALL(holder, getLibraryComponent).WillByDefault(testing::Return(&library));
        ON_CALL(library.tracks, refresh).WillByDefault([this] { ++refreshes; });
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(&holder);
    }
    ~SyncControl() override
    {
        // The syncer goes first, while the gated pool and the mocks it may still reach exist;
        // members are destroyed after this body.
        TrackLibrarySyncer::deleteInstance();
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(nullptr);
    }
};

TEST_F(SyncControl, ASecondStarterIsRefusedAndCancelStopsBeforeTheNextTrack)
{
    const auto ids = addAnalysedTracks(3);
    EXPECT_FALSE(isLibrarySyncing());
    // Set before the start, or the thread could pass the text unheld. It shows (0/3), stops at
    // (1/3), and after the cancel still finishes track 2 but does not begin track 3.
    gated.gate = juce::translate("synching_progress") + " (1/3)";
    ASSERT_TRUE(syncer.syncTracks(ids));
    ASSERT_TRUE(gated.reached.wait(20000));

    EXPECT_TRUE(syncer.isSyncing());
    EXPECT_TRUE(isLibrarySyncing()) << "the track operations see the running synchronisation";
    EXPECT_FALSE(syncer.syncTracks(ids));
    EXPECT_FALSE(syncer.syncMixes(true, {1}, ids));
    EXPECT_FALSE(syncer.syncCases(false, {1}, {}));
    EXPECT_TRUE(gated.pressCancel(1));
    // Released after the cancel, so the thread cannot run on to the third track first.
    gated.released.signal();
    waitUntilIdle();

    EXPECT_EQ(deviceQuery("SELECT title FROM tracks ORDER BY track_id"), "Track 1\nTrack 2") << "the track being copied ends";
    // The three refused starts added no tab.
    EXPECT_EQ(gated.addedCount(), 1);
    EXPECT_EQ(gated.removedTabs(), std::vector<int>({1}));
    EXPECT_EQ(gated.allUpdates().front().text, juce::translate("synching_progress") + " (0/3)");
    EXPECT_FALSE(isLibrarySyncing());
    EXPECT_TRUE(runMessagesUntil([this] { return refreshes > 0; }, 10000)) << "the views show the copies";
}

TEST_F(SyncControl, ARepositoryFailureInTheThreadEndsTheRunWithItsTabRemovedAndTheViewsRefreshed)
{
    const auto ids = addAnalysedTracks(2);
    // The table goes after the device library was opened, so the start succeeds and the failure
    // comes in the thread.
    deviceQuery("DROP TABLE tracks");

    ASSERT_TRUE(syncer.syncTracks(ids));
    waitUntilIdle();

    EXPECT_EQ(gated.removedTabs(), std::vector<int>({1}));
    EXPECT_TRUE(runMessagesUntil([this] { return refreshes > 0; }, 10000));
    EXPECT_EQ(runTool("find", {root.getFullPathName().toStdString(), "-type", "f", "-name", "*.wav"}), "")
        << "the copy that did not make it into the library is gone";
}
} // namespace
