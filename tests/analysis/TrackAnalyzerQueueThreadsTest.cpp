/*
 * Drives the analyser queue with real threads, a real track database and a progress panel, and
 * checks the rows, cache files, log lines and tabs that come out. A test adds tracks, starts the
 * queue with one or two threads and pumps the message loop until no track remains. Where the
 * moment matters, a named pipe used as a track holds the single analyser thread until the test
 * releases it, so the lists can be changed in a known state. Other tests destroy the queue while a
 * long file is being decoded and time how long that takes.
 */
#include "analysis/queue/TrackAnalyzerQueue.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/analysis/AnalyzerQueueFixture.h"
#include "tests/analysis/BeatFixtures.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <limits>
#include <regex>
#include <thread>

using namespace queuefixtures;

namespace
{
// Gives the two stop tests a shared body that can reach the fixture's queue and repository; they
// differ only in the function used to raise the thread's priority.
class AnalyzerQueueThreads : public AnalyzerQueueFixture
{
protected:
    void expectPromptStopUnderLoad(osal::ThreadPriorityRaise raise);
};

bool hasCacheFiles(const std::string& path)
{
    return juce::File(getCacheFilePath(structuredContentFolder, path, 0)).existsAsFile() &&
           juce::File(getCacheFilePath(peakCacheFolder, path, 0)).existsAsFile();
}

// The content is a placeholder, so a test that uses these files can depend on their existence
// only.
void makeCacheFiles(const std::string& path)
{
    // The casts give both folder constants one type, which the braced list needs if their own
    // types differ.
    for (const int kind : {int(structuredContentFolder), int(peakCacheFolder)})
    {
        const juce::File file(getCacheFilePath(kind, path, 0));
        file.getParentDirectory().createDirectory();
        file.replaceWithText("cached");
    }
}

// Replaces the last four characters, so the path has to end in a three-letter extension such as
// ".wav". The -f option overwrites a file left by an earlier run.
std::string flacOf(const std::string& wav)
{
    const auto flac = wav.substr(0, wav.size() - 4) + ".flac";
    runTool("flac", {"-s", "-f", "-o", flac, wav});
    return flac;
}

// The tasks the kernel has running or ready to run at this instant ("procs_running" of /proc/stat).
unsigned runnableTasks()
{
    std::ifstream stat("/proc/stat");
    // Reads the first word of each line and skips the rest of it until the key matches.
    for (std::string key; stat >> key;)
        if (key == "procs_running")
        {
            unsigned running = 0;
            stat >> running;
            return running;
        }
        else
            stat.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    // Reached when the file can't be read or lacks the key; 0 never exceeds the core count, so the
    // caller then doesn't skip its test.
    return 0;
}

std::string idText(juce::int64 id)
{
    return std::to_string(id);
}
} // namespace

TEST_F(AnalyzerQueueThreads, AnalysesEveryKindOfTrackOnTwoThreadsAndWritesItsRow)
{
    using beatfixtures::Pattern;
    const auto clicks = beatfixtures::makeBeatWav("clicks120.wav", Pattern::clicks, 120.0, 0.0, 10.0, 44100, false);
    const auto drums = flacOf(beatfixtures::makeBeatWav("drums128.wav", Pattern::drums, 128.0, 0.0, 10.0, 44100, false));
    const auto silent = makeSilentWav("silent.wav", 5.0);
    const auto missing = audioPath("missing.wav");
    const auto text = makeTextFile("text.wav");
    const auto volume = juce::File(audioPath("volume"));
    volume.createDirectory();
    const auto onVolume = makeSilentWav("volume/away.wav", 2.0);

    const auto clicksId = addTrackAt(clicks);
    const auto drumsId = addTrackAt(drums);
    const auto silentId = addTrackAt(silent);
    const auto missingId = addTrackAt(missing);
    const auto textId = addTrackAt(text);
    auto& volumes = DiscIdDictionary::getInstance();
    // The volume is known only while the track is added. Removing it again makes the track's disc
    // absent for the queue although the audio file is still on disk.
    volumes.addVolumes({volume.getFullPathName()});
    const auto awayId = addTrackAt(onVolume, volume.getFullPathName());
    volumes.removeVolumes({volume.getFullPathName()});
    // The missing file's row is still stamped with the analyser's version, so it is compared
    // through unstampedRow; the row of the track on the absent volume must stay the same as a
    // whole.
    const auto missingBefore = unstampedRow(missingId);
    const auto awayBefore = row(awayId);

    startQueue(2);
    ASSERT_TRUE(runUntilNoTrackRemains());
    // Destroys the queue before the database and the log are read, so no analyser thread is still
    // adding to them.
    queue.reset();

    // Flag value 2 goes with a track that got a tempo. The query prints the comparison bpm > 10 as
    // 1, which avoids depending on the exact tempo.
    for (const auto id : {clicksId, drumsId})
        EXPECT_EQ(tool("SELECT track_flags, bpm > 10, play_time_secs, sample_rate FROM tracks "
                       "WHERE track_id = " + idText(id) + ";"),
                  "2|1|10|44100")
            << id;
    // Silence has no beat to find and ends with 1 instead of 2.
    EXPECT_EQ(tool("SELECT track_flags FROM tracks WHERE track_id = " + idText(silentId) + ";"), "1");
    EXPECT_EQ(tool("SELECT track_flags FROM tracks WHERE track_id = " + idText(missingId) + ";"), "8");
    EXPECT_EQ(unstampedRow(missingId), missingBefore);
    EXPECT_EQ(tool("SELECT track_flags FROM tracks WHERE track_id = " + idText(textId) + ";"), "4");
    // A file without a reader raises an exception inside the analysis. It must be logged once and
    // leave the thread able to go on with the other tracks.
    EXPECT_EQ(countLogLines("No reader found for track: " + text), 1);
    EXPECT_EQ(countLogLines("TrackAnalyzer: swallowing exception for " + text), 1);
    EXPECT_EQ(row(awayId), awayBefore);
    // Failed tracks are stamped as well; the one on the absent volume is the only track not in
    // this list.
    EXPECT_EQ(tool("SELECT track_id FROM tracks WHERE analyzed_by_ed = '2.0.2.14170' AND analysis_ver = 1 "
                   "ORDER BY track_id;"),
              idText(clicksId) + "\n" + idText(drumsId) + "\n" + idText(silentId) + "\n" + idText(missingId) + "\n" +
                  idText(textId));

    // Either thread may take a track, hence [01] for the thread index; the track id is the one
    // captured group.
    const std::regex timing(R"(TrackAnalyzer\([01]\): Analysis times for track id (\d+) \(speed factor \d+\.\d\): )"
                            R"(Total \d+\.\d ms \(open \d+\.\d ms, decode \d+\.\d ms, analysis \d+\.\d ms, )"
                            R"(file Id 0\.0 ms\)$)");
    // Counts lines per track, so a track analysed by both threads would show up as 2. The missing
    // file and the text file must have no timing line.
    std::map<std::string, int> timedTracks;
    for (const auto& line : logger.snapshot())
    {
        std::smatch match;
        const auto lineText = line.toStdString();
        if (std::regex_search(lineText, match, timing))
            ++timedTracks[match[1]];
    }
    EXPECT_EQ(timedTracks, (std::map<std::string, int>{{idText(clicksId), 1}, {idText(drumsId), 1}, {idText(silentId), 1}}));
    for (const auto& path : {clicks, drums, silent})
        EXPECT_TRUE(hasCacheFiles(path)) << path;
}

// One analyser, held on a named pipe while the lists are changed; the log gives the order.
TEST_F(AnalyzerQueueThreads, ListRulesDecideTheOrderOfAnalysis)
{
    // Opening a pipe for reading blocks until something opens it for writing, so the one analyser
    // stays on this track while the lists are changed below.
    const auto gate = makeFifo("gate.wav");
    const auto gateId = addTrackAt(gate);
    std::vector<std::string> paths{gate};
    std::vector<juce::int64> ids;
    for (int n = 1; n <= 7; ++n)
    {
        // These files are never created. Each one is finished quickly with a "doesn't exist" line,
        // which is enough to show its place in the order. paths[n] belongs to ids[n - 1] because
        // the gate comes first.
        paths.push_back(audioPath("t" + std::to_string(n) + ".wav"));
        ids.push_back(addTrackAt(paths.back()));
    }
    const auto cached = makeTextFile("cached.wav");
    makeCacheFiles(cached);
    const auto cachedId = addTrackAt(cached);
    paths.push_back(cached);

    startQueue(1);
    ASSERT_TRUE(waitForMarker(gate));
    // Delivers the panel updates of the start first; otherwise they would be counted as caused by
    // the call below.
    runQueuedMessages();
    const auto updatesBefore = panel.allUpdates().size();
    // A track that already has both cache files isn't moved by this call: the panel gets no
    // update, and the track still comes last in the expected order.
    queue->prioritizeTracks({cachedId});
    runQueuedMessages();
    EXPECT_EQ(panel.allUpdates().size(), updatesBefore);

    // Each id in turn goes to the front: t1, then t2 t1, then t3 t2 t1, and the repeated t1 moves
    // up again. This leaves t1, t3, t2.
    queue->prioritizeTracks({ids[0], ids[1], ids[2], ids[0]});
    // The gate is being analysed at this point, so neither call may queue it a second time; it
    // appears once in the expected order.
    queue->prioritizeTracks({gateId});
    queue->addTracks({gateId});
    queue->addTracks({ids[3], ids[4]});
    // Turning background analysis off and on must bring t6, t7 and the cached track back behind
    // the added t4 and t5, without closing the tab in between.
    queue->setAnalyzeNotPrioritizedTracks(false);
    queue->setAnalyzeNotPrioritizedTracks(true);
    releaseFifo(gate);
    ASSERT_TRUE(runUntilNoTrackRemains());

    const std::vector<std::string> expected{gate,     paths[1], paths[3], paths[2], paths[4],
                                            paths[5], paths[6], paths[7], cached};
    EXPECT_EQ(analysisOrder(paths, {"File doesn't exist: ", "No reader found for track: "}), expected);
    EXPECT_EQ(panel.addedCount(), 1);
    EXPECT_EQ(panel.removedTabs(), std::vector<int>{1});
    const auto updates = panel.allUpdates();
    ASSERT_FALSE(updates.empty());
    // The total stays at 9, which is the gate, seven missing files and the cached one, so repeated
    // requests are not counted twice.
    for (const auto& update : updates)
        EXPECT_TRUE(std::regex_match(update.text.toStdString(), std::regex(R"(analysing \(\d/9\))"))) << update.text;
}

TEST_F(AnalyzerQueueThreads, WithBackgroundAnalysisOffRefreshedTracksWaitUncounted)
{
    // Has to be set before startQueue, so that the queue begins with background analysis off.
    settings::getUserSettings().setValue(settings::keys::analyzeNotPrioritizedTracks, false);
    const auto waiting = audioPath("waiting.wav");
    addTrackAt(waiting);
    const auto added = audioPath("added.wav");
    const auto addedId = addTrackAt(added);

    startQueue(1);
    // The condition is never true, so this just pumps messages for the full 1500 ms and gives an
    // unwanted analysis or tab time to appear.
    runMessagesUntil([] { return false; }, 1500);
    EXPECT_EQ(panel.addedCount(), 0);
    queue->addTracks({addedId});
    // Returns although the waiting track was never analysed, because such a track doesn't count as
    // remaining.
    ASSERT_TRUE(runUntilNoTrackRemains());

    EXPECT_EQ(analysisOrder({waiting, added}, {"File doesn't exist: "}), std::vector<std::string>{added});
    EXPECT_EQ(panel.addedCount(), 1);
    queue.reset();
    // The default passed is true, so a lost key would fail as well as a changed one.
    EXPECT_FALSE(settings::getUserSettings().getBoolValue(settings::keys::analyzeNotPrioritizedTracks, true));
}

namespace
{
// Busy loops in processes of their own, one per core, for as long as the object lives.
class EveryCoreBusy
{
public:
    EveryCoreBusy()
    {
        // hardware_concurrency may return 0 when the count is unknown; at least one loop is
        // started then.
        for (unsigned n = 0; n < std::max(1u, std::thread::hardware_concurrency()); ++n)
        {
            loops.push_back(std::make_unique<juce::ChildProcess>());
            EXPECT_TRUE(loops.back()->start(juce::StringArray{"sh", "-c", "while :; do :; done"}, 0));
        }
    }
    ~EveryCoreBusy()
    {
        // Deleting a juce::ChildProcess does not end the process, so without the kill the loops
        // would go on running after the test.
        for (auto& loop : loops)
            loop->kill();
    }

private:
    std::vector<std::unique_ptr<juce::ChildProcess>> loops;
};
} // namespace

// The analyser runs at the weakest share, so with every core busy it gets a sliver of time: the
// stop must need only that, whether or not its share can be raised back first.
void AnalyzerQueueThreads::expectPromptStopUnderLoad(osal::ThreadPriorityRaise raise)
{
    // 240 seconds of audio, so that the decoding is still under way when the queue is destroyed.
    const auto path = makeNoiseWav("long.wav", 240.0);
    const auto id = addTrackAt(path);
    const auto before = row(id);
    startQueue(1, raise);
    ASSERT_TRUE(waitForMarker(path));
    // Waits until the thread has read more than 1 MiB, so the stop meets it in the middle of
    // decoding and not while it opens the file.
    ASSERT_TRUE(waitUntilReadPast(path, 1 << 20, 60000));

    EveryCoreBusy load;
    // Gives the loops time to occupy the cores before the clock starts.
    juce::Thread::sleep(500);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    queue.reset();
    const double stopMs = juce::Time::getMillisecondCounterHiRes() - start;
    std::printf("stopped in %.1f ms with every core busy\n", stopMs);
    EXPECT_LT(stopMs, 2000.0);
    // Brings pending changes into the database first; a write made by the stopped analysis would
    // otherwise escape the comparison.
    repository->flush();
    EXPECT_EQ(row(id), before);
    EXPECT_FALSE(juce::File(getCacheFilePath(structuredContentFolder, path, 0)).exists());
}

TEST_F(AnalyzerQueueThreads, DestroyingTheQueueUnderLoadStopsADecodingThreadPromptlyWithoutWriting)
{
    expectPromptStopUnderLoad(osal::raiseThreadToNormalPriority);
}

// Without the raise the thread at the weakest share waits its turn behind every other runnable
// task: the bound holds when the test's own loops are what keeps the cores busy, not on a machine
// already running several tasks per core.
TEST_F(AnalyzerQueueThreads, TheStopIsPromptWhenTheShareCannotBeRaised)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // The bound is a wall-clock one at the weakest share; a sanitizer's slow-down, beside the pass's
    // other suites, decides it rather than the stop (2.9 s once under address+undefined). The normal
    // build keeps the bound; the raised case above still runs here for races and memory faults.
    GTEST_SKIP() << "a wall-clock bound of the normal build";
#endif
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    double recentLoad = 0.0;
    std::ifstream("/proc/loadavg") >> recentLoad;
    // Above two waiting tasks per core the bound would measure the machine. If the file can't be
    // read the load stays 0 and the test goes on.
    if (recentLoad > 2.0 * cores)
        GTEST_SKIP() << "load average " << recentLoad << " before the test's own load";
    // The load average lags by a minute: tasks running right now beside ctest's other tests count too.
    if (const unsigned running = runnableTasks(); running > cores)
        GTEST_SKIP() << running << " tasks running before the test's own load";
    // Reports that the raise failed and changes nothing, so the thread has to finish at its
    // weakest share.
    expectPromptStopUnderLoad([](std::uint32_t) { return false; });
}

TEST_F(AnalyzerQueueThreads, TheUserEditFlagSetDuringTheAnalysisSurvivesTheWriteBack)
{
    const auto path = makeNoiseWav("edited.wav", 30.0);
    const auto id = addTrackAt(path);
    startQueue(1);
    // The edit must come after the analysis has started, when the analyser may already hold a copy
    // of the record without the flag.
    ASSERT_TRUE(waitForMarker(path));
    {
        // The block ends the write lock before the wait below; kept any longer, it could hold up
        // the analyser's own write.
        MusicRepository::WriteLock lock(*repository);
        auto edited = *repository->getTrack(lock, id, false);
        edited.track_flags |= 16;
        repository->updateTrack(lock, id, edited, trackColumnBit(TrackColumn::track_flags), false);
    }
    ASSERT_TRUE(runUntilNoTrackRemains());
    repository->flush();
    // In SQLite & binds tighter than !=, so the middle column asks whether bit 1 or 2 is set.
    // Either will do, since noise may or may not yield a tempo.
    EXPECT_EQ(tool("SELECT track_flags & 16, track_flags & 3 != 0, analysis_ver FROM tracks WHERE track_id = " +
                   idText(id) + ";"),
              "16|1|1");
}

// The panel's addProgressTab waits for the message thread, as the frame's does.
TEST_F(AnalyzerQueueThreads, RefreshOnAWorkerWhileTheMessageThreadPrioritisesEnds)
{
    const auto gate = makeFifo("gate.wav");
    addTrackAt(gate);
    const auto ids = addTracks(20);
    startQueue(1);
    ASSERT_TRUE(waitForMarker(gate));

    // The worker's refresh can need the message thread to open the tab while that thread is itself
    // calling into the queue. If either waited for the other with a lock held, the test would
    // hang.
    auto worker = std::async(std::launch::async, [this] {
        for (int n = 0; n < 50; ++n)
            queue->refresh();
    });
    for (int n = 0; n < 50; ++n)
    {
        queue->prioritizeTracks({ids[static_cast<size_t>(n % 20)]});
        runMessagesUntil([] { return false; }, 1);
    }
    // Polls the worker while still pumping messages; a plain wait here would block the thread that
    // the worker may be waiting for.
    EXPECT_TRUE(runMessagesUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                 30000));
    releaseFifo(gate);
    ASSERT_TRUE(runUntilNoTrackRemains());
}

TEST_F(AnalyzerQueueThreads, TwoThreadsRefreshingAtOnceOpenOneTab)
{
    // Holds the analyser so that tracks remain throughout; if they ran out, the tab could close
    // and a second one would be opened rightly.
    const auto gate = makeFifo("gate.wav");
    addTrackAt(gate);
    addTracks(20);
    startQueue(1);
    ASSERT_TRUE(waitForMarker(gate));

    auto refreshes = [this] {
        for (int n = 0; n < 50; ++n)
            queue->refresh();
    };
    auto first = std::async(std::launch::async, refreshes);
    auto second = std::async(std::launch::async, refreshes);
    ASSERT_TRUE(runMessagesUntil(
        [&] {
            return first.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
                   second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        },
        30000));
    // Handles what the last refreshes posted, so a late second tab is included in the counts.
    runQueuedMessages();
    EXPECT_EQ(panel.addedCount(), 1);
    EXPECT_EQ(panel.openTabs(), 1);
    releaseFifo(gate);
    ASSERT_TRUE(runUntilNoTrackRemains());
    EXPECT_EQ(panel.addedCount(), 1);
}
