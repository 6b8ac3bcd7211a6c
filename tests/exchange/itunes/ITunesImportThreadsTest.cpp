// The import thread against the message thread: the dialog asked across threads, and shut-down
// during an import.
#include "exchange/itunes/ITunesImporter.h"
#include "foundation/holders/VantrelleHolder.h"
#include "tests/exchange/itunes/ITunesImportFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingProgressPool.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
class ITunesImportThreadsTest : public ITunesImportFixture
{
};
} // namespace

// Starts a real import thread and destroys its manager midway. With 400 tracks and 5 ms for an
// update, the import has about two seconds of waiting ahead of it, enough to be caught running.
TEST_F(ITunesImportThreadsTest, DestroyingTheManagerDuringAnImportReturnsInTime)
{
    juce::Array<juce::var> tracks;
    std::vector<int> all;
    for (int id = 1; id <= 400; ++id)
    {
        tracks.add(track(id, "Song " + juce::String(id), audioFile("song" + juce::String(id) + ".wav")));
        all.push_back(id);
    }
    writeLibrary(tracks, {iTunesPlaylist("Library", all, true)});
    // Slows each track down, so that the import is still running when the manager goes.
    struct SlowPool : RecordingProgressPool
    {
        // The sleep holds up the thread that reports the progress; recording comes first so that
        // the waiting test sees the update at once.
        void updateProgressTab(int id, double value, ProgressTextProvider provider) override
        {
            RecordingProgressPool::updateProgressTab(id, value, provider);
            juce::Thread::sleep(5);
        }
    } pool;
    VantrelleHolder::getInstance()->setProgressPoolComponent(&pool);
    boxes.answers = {DialogScript().press(1)};

    auto manager = std::make_unique<iTunesImportManager>();
    EXPECT_EQ(VantrelleHolder::getInstance()->getITunesImportManager(), manager.get());
    manager->startIfEnabled();
    // This thread has to keep handling messages, because the import thread's dialog is answered
    // here; simply blocking would leave both waiting.
    ASSERT_TRUE(runMessagesUntil([&] { return pool.allUpdates().size() > 3; }, 20000))
        << "the dialog was answered on the message thread and the import began";
    const auto start = std::chrono::steady_clock::now();
    // The destructor has to stop the import thread and also withdraw the manager from the holder,
    // as the null check below shows.
    manager.reset();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(10000));
    EXPECT_EQ(VantrelleHolder::getInstance()->getITunesImportManager(), nullptr);
    // The holder keeps a plain pointer, cleared before pool goes out of scope.
    VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
    EXPECT_EQ(pool.openTabs(), 0);
    EXPECT_LT(std::stoi(tool("SELECT COUNT(*) FROM tracks;")), 400) << "the import ended before its end";
}
