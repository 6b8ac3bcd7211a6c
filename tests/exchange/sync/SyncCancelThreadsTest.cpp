// Cancelling from the message thread (and from another thread) while the synchronisation thread
// copies: every run ends idle with its tab removed, and what reached the device is whole.
#include "tests/exchange/sync/LibrarySyncFixture.h"

#include <thread>

namespace
{
class SyncCancelThreads : public LibrarySyncFixture
{
protected:
    // Every device row's file and sidecar exist, and no audio file lies there without a row.
    void expectWholeCopies()
    {
        const auto locations = juce::StringArray::fromLines(deviceQuery("SELECT location FROM tracks"));
        int rows = 0;
        for (const auto& location : locations)
        {
            if (location.isEmpty())
                continue;
            ++rows;
            const juce::File file(getDeviceTrackFile(location));
            EXPECT_TRUE(file.existsAsFile()) << location;
            EXPECT_TRUE(juce::File(getStructuredContentSidecar(file.getFullPathName())).existsAsFile()) << location;
        }
        const auto files = juce::File(getPathOnDevice()).findChildFiles(juce::File::findFiles, true, "*.wav");
        EXPECT_EQ(files.size(), rows);
    }
};

TEST_F(SyncCancelThreads, CancelAtAnyMomentEndsTheRunBetweenTracksWithWholeCopies)
{
    const auto ids = addAnalysedTracks(12);
    for (int round = 0; round < 6; ++round)
    {
        ASSERT_TRUE(syncer.syncTracks(ids));
        runMessagesUntil([] { return false; }, round * 4);
        std::thread other([this] { syncer.cancel(); });
        pool.pressCancel(pool.addedCount());
        other.join();
        waitUntilIdle();
        EXPECT_EQ(pool.openTabs(), 0);
        expectWholeCopies();
    }
    ASSERT_TRUE(syncer.syncTracks(ids));
    waitUntilIdle();
    EXPECT_EQ(deviceQuery("SELECT count(*) FROM tracks"), "12");
    expectWholeCopies();
}
} // namespace
