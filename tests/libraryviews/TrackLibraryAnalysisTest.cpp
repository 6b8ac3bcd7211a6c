/*
 * Checks what a track view does when the analyser signals progress. Sorted by tempo, which
 * analysis changes, the view queries again in the shared worker pool, and the results come back
 * through the message loop. Sorted by title it keeps its list. The tests therefore wait for the
 * pool to run dry, then run messages, and then look at the number of installed lists and the rows.
 */
#include "foundation/pool/WorkerPool.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/LargeLibrary.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>


namespace
{
// Counts the lists the view installs.
class CountingView : public ComputerTrackLibraryComponent
{
public:
    using ComputerTrackLibraryComponent::ComputerTrackLibraryComponent;

    void applyTrackList(std::vector<juce::int64> ids) override
    {
        ++installs;
        ComputerTrackLibraryComponent::applyTrackList(std::move(ids));
    }

    int installs = 0;
};

class TrackLibraryAnalysisThreads : public RepositoryFixture, public TrackViewParts
{
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 60; ++n)
        {
            auto track = makeTrack("song " + juce::String(n).paddedLeft('0', 3));
            // The tempos run from 100 to 129 and each occurs twice among the 60 tracks, so the
            // sort also has ties to settle.
            track.bpm = float(100 + n % 30);
            track.track_flags = 2;
            ids.push_back(addTrack(track));
        }
        view = std::make_unique<CountingView>(*repository, manager);
    }

    // Analysis gives the first tracks new tempos, written to the file as the analyser does.
    void analyseFirstTracks()
    {
        {
            MusicRepository::WriteLock lock(*repository);
            for (int k = 0; k < 20; ++k)
            {
                auto record = *repository->getTrack(lock, ids[size_t(k)], false);
                // The new tempos run from 160 down to 141, all above the old maximum of 129. The
                // first 20 tracks thus move to the end in reverse order, and a list from before
                // the analysis cannot pass as the new one.
                record.bpm = float(160 - k);
                repository->updateTrack(lock, ids[size_t(k)], record, trackColumnBit(TrackColumn::bpm), false);
            }
        }
        // The sqlite3 tool reads the file, so the changes must be written out before it is asked
        // for the expected order.
        repository->flush();
    }

    std::vector<juce::int64> toolOrderByBpm()
    {
        return idLines(tool("SELECT track_id FROM tracks" + toolOrderBy(TrackColumn::bpm, false)));
    }

    static bool poolIdle() { return getWorkerThreadPool().getNumJobs() == 0; }

    std::vector<juce::int64> ids;
    std::unique_ptr<CountingView> view;
};

TEST_F(TrackLibraryAnalysisThreads, BurstOfProgressWhileSortedByTempoInstallsTheNewestResultOnly)
{
    view->setSort(TrackColumn::bpm, false);
    analyseFirstTracks();
    // Lists that setSort installed must not count towards the burst.
    view->installs = 0;
    for (int signal = 0; signal < 100; ++signal)
        view->analyzerQueueChanged();
    const auto end = juce::Time::getMillisecondCounter() + 20000;
    // Sleeping runs no messages, so finished results pile up until the loop below delivers them.
    while (!poolIdle() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep(5);
    ASSERT_TRUE(poolIdle());
    ASSERT_TRUE(runMessagesUntil([&] { return view->installs > 0; }, 5000));
    // The condition is never true, so this just runs messages for 50 ms and lets late results
    // arrive before the count is checked.
    runMessagesUntil([] { return false; }, 50);
    // The 100 signals have to be merged into a few queries.
    EXPECT_LE(view->installs, 5);
    EXPECT_EQ(view->getRows(), toolOrderByBpm());
}

TEST_F(TrackLibraryAnalysisThreads, ProgressWhileSortedByTitleOnlyRepaints)
{
    view->setSort(TrackColumn::title, false);
    const auto before = view->getRows();
    analyseFirstTracks();
    view->installs = 0;
    for (int signal = 0; signal < 100; ++signal)
        view->analyzerQueueChanged();
    EXPECT_TRUE(poolIdle());
    runMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(view->installs, 0);
    EXPECT_EQ(view->getRows(), before);
}

TEST_F(TrackLibraryAnalysisThreads, ViewGoneBeforeItsJobsEndLeavesTheResultsUnused)
{
    view->setSort(TrackColumn::bpm, false);
    for (int signal = 0; signal < 20; ++signal)
        view->analyzerQueueChanged();
    view.reset();
    // Running jobs are not interrupted but given up to 20 seconds to end. The messages run
    // afterwards deliver whatever they left for the view that is gone, which must not be touched.
    EXPECT_TRUE(getWorkerThreadPool().removeAllJobs(false, std::chrono::milliseconds(20000)));
    runMessagesUntil([] { return false; }, 50);
}
} // namespace
