// The importer's second pass driven on its own: flushing retagged tracks, cancelling from the
// progress tab.
#include "exchange/itunes/ITunesImporter.h"
#include "exchange/itunes/ITunesLibraryReader.h"
#include "exchange/itunes/ImportProgress.h"
#include "foundation/holders/VantrelleHolder.h"
#include "tests/exchange/itunes/ITunesImportFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingProgressPool.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for the import thread, which is never asked to stop here.
class IdleImportThread : public juce::Thread
{
public:
    // The thread is not started: the pass runs on the test's own thread, and the importer merely
    // needs a thread object to refer to.
    IdleImportThread() : juce::Thread("Import") {}
    void run() override {}
};

// Drives the importer without a manager or a dialog. Tests first prepare mappings with outdated
// checksums, then let the reader feed the library into an importer, and finally count the mappings
// that changed.
class ITunesImporterPassTest : public ITunesImportFixture
{
protected:
    // count library tracks, all on one file, each already mapped to a track of the library with
    // checksums that no longer hold.
    void mapRetaggedTracks(int count)
    {
        // One shared file spares making a copy for each of up to 1200 tracks.
        const juce::File file = audioFile("shared.wav");
        juce::Array<juce::var> tracks;
        std::vector<int> all;
        for (int id = 1; id <= count; ++id)
        {
            tracks.add(track(id, "Retagged " + juce::String(id), file));
            all.push_back(id);
        }
        writeLibrary(tracks, {iTunesPlaylist("Library", all, true)});
        const auto trackIds = addTracks(count);
        MusicRepository::WriteLock lock(*repository);
        // One transaction covers the whole loop. Both checksums are stored as 0, the mark by which
        // renewedMappings tells an untouched mapping; trackIds counts from 0, so ID 1 takes
        // element 0.
        ScopedTransaction transaction(*repository);
        for (int id = 1; id <= count; ++id)
            repository->storeTrackMapping(lock, transaction, "iTunes", persistentId(id), trackIds[size_t(id - 1)], 0, 0);
        transaction.commit();
    }

    // The mappings whose checksums the pass has renewed.
    int renewedMappings(int count)
    {
        int renewed = 0;
        MusicRepository::ReadLock lock(*repository);
        for (int id = 1; id <= count; ++id)
        {
            // Starting at 0 means that a mapping that is not found counts as not renewed. The tag
            // checksum alone decides, since a processed track has it replaced by the one from the
            // file.
            std::uint32_t tags = 0, location = 0;
            repository->lookupTrackMapping(lock, "iTunes", persistentId(id), tags, location);
            renewed += tags != 0 ? 1 : 0;
        }
        return renewed;
    }

    // The importer and the progress refer to these two members, which therefore outlive the
    // objects made inside a test.
    IdleImportThread thread;
    std::atomic<bool> cancelled{false};
};
} // namespace

// Of 1200 updates, the first flush comes at 501 and the second at 1002; the remaining 198 are
// flushed at the end, which gives 1200.
TEST_F(ITunesImporterPassTest, RetaggedTracksAreFlushedAfterEvery501Updates)
{
    constexpr int count = 1200;
    mapRetaggedTracks(count);
    std::vector<int> renewedAtFlush;
    {
        // The block destroys importer and progress before the results are counted. A null pool
        // means that the pass runs without a progress tab.
        ImportProgress progress(nullptr, "iTunes_import", cancelled);
        iTunesImporter importer(*repository, thread, {}, progress, count);
        // The hook notes the count first and then flushes the repository itself, so the recorded
        // numbers tell how far the pass had come at that moment.
        importer.setFlushHook([&] {
            renewedAtFlush.push_back(renewedMappings(count));
            repository->flush();
        });
        importITunesLibrary(libraryFile, importer);
    }
    EXPECT_EQ(renewedAtFlush, (std::vector<int>{501, 1002, 1200}));
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks WHERE title LIKE 'Retagged %';"), "1200");
}

TEST_F(ITunesImporterPassTest, CancellingTheProgressEndsThePassAndKeepsWhatWasWritten)
{
    constexpr int count = 40;
    mapRetaggedTracks(count);
    struct CancellingPool : RecordingProgressPool
    {
        // Points to the flag that ImportProgress also refers to, so setting it from the pool is
        // how the cancel reaches the importer.
        std::atomic<bool>* cancel = nullptr;
        void updateProgressTab(int id, double value, ProgressTextProvider provider) override
        {
            RecordingProgressPool::updateProgressTab(id, value, provider);
            if (value >= 0.25)
                *cancel = true;
        }
    } pool;
    pool.cancel = &cancelled;
    {
        // The tab belongs to this block: leaving it destroys the progress, and no tab may remain
        // open even though the pass ended by an exception.
        ImportProgress progress(&pool, "iTunes_import", cancelled);
        iTunesImporter importer(*repository, thread, {}, progress, count);
        // The exception has to travel from the importer through the reader to this caller.
        EXPECT_THROW(importITunesLibrary(libraryFile, importer), tl::ImportCancelException);
    }
    // The 21st track's progress (0.25) cancels; that track still ends, the 22nd does not begin.
    EXPECT_EQ(renewedMappings(count), 21) << "the tracks before the cancel stay imported";
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks WHERE title LIKE 'Retagged %';"), "21");
    EXPECT_EQ(pool.openTabs(), 0);
    ASSERT_FALSE(pool.allUpdates().empty());
    EXPECT_EQ(pool.allUpdates().front().text, "iTunes_import");
}

// Runs the import through the manager, on this thread, and cancels it from within a progress
// update. Listeners must still hear of a change, because tracks were already written before the
// cancel.
TEST_F(ITunesImporterPassTest, ACancelledImportStillBroadcastsAChange)
{
    mapRetaggedTracks(10);
    struct Counter : juce::ChangeListener
    {
        int changes = 0;
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changes; }
    } counter;
    iTunesImportManager manager;
    manager.addChangeListener(&counter);
    struct CancellingPool : RecordingProgressPool
    {
        iTunesImportManager* manager = nullptr;
        void updateProgressTab(int id, double value, ProgressTextProvider provider) override
        {
            RecordingProgressPool::updateProgressTab(id, value, provider);
            // With ten tracks the fifth reports 0.2, which does not exceed the limit, and the
            // sixth 0.25, which does. So six mappings are renewed.
            if (value > 0.2)
                manager->cancelImport();
        }
    } pool;
    pool.manager = &manager;
    VantrelleHolder::getInstance()->setProgressPoolComponent(&pool);
    boxes.answers = {DialogScript().press(1)};
    manager.decideAndImport();
    VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
    // Change messages may arrive only through the message loop, so the loop runs until the first
    // one has been counted.
    EXPECT_TRUE(runMessagesUntil([&] { return counter.changes > 0; }, 5000));
    EXPECT_EQ(renewedMappings(10), 6) << "the sixth track's progress (0.25) cancelled after it";
    manager.removeChangeListener(&counter);
}
