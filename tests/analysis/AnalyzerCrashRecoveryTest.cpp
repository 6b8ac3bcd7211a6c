#include "foundation/settings/UserSettings.h"
#include "tests/analysis/AnalyzerQueueFixture.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

using namespace queuefixtures;

namespace
{
// The analyser queue in a process of its own (tests/helpers/AnalysisQueueRunner.cpp) over the
// fixture's library, killed with SIGKILL while it analyses long files.
class AnalyzerCrashRecovery : public RepositoryFixture
{
protected:
    // The library is closed here so that only the runner writes it.
    void closeLibrary() { repository.reset(); }

    static std::filesystem::path runner()
    {
        return std::filesystem::path(testpaths::moduleDirectory()) / "analysis_queue_runner";
    }

    ProgramUnderTest start(int threads) const { return ProgramUnderTest(runner(), {path.toStdString(), std::to_string(threads)}); }

    // A run to its end; returns its log.
    std::string runToTheEnd(int threads) const
    {
        auto run = start(threads);
        EXPECT_EQ(run.waitForExit(300), 0);
        return run.errorOutput();
    }

    // A thread's crash mark as xmllint reads it from the settings file; empty when there is none.
    static std::string marker(const std::string& key)
    {
        const auto file = settings::userSettingsFile().getFullPathName().toStdString();
        try
        {
            return juce::String(runTool("xmllint", {"--xpath", "string(/PROPERTIES/VALUE[@name='" + key + "']/@val)",
                                                    file}))
                .trim()
                .toStdString();
        }
        catch (const std::runtime_error&)
        {
            return {};
        }
    }

    // The runner's analysers run at the lowest priority: on a busy machine they may wait long for
    // their first chunk.
    static constexpr int markWaitMs = 240000;

    // Starts a run and kills it once the keys hold marks and the unmarked keys none, in two readings
    // in a row; returns the marks. A run removes the last run's marks one at a time as it starts, so
    // a single reading could catch the file between two of those removals.
    std::vector<std::string> killOnceMarked(int threads, const std::vector<std::string>& keys,
                                            const std::vector<std::string>& unmarkedKeys = {})
    {
        auto run = start(threads);
        std::vector<std::string> marks;
        bool heldBefore = false;
        const bool marked = waitUntil(
            [&] {
                marks.clear();
                for (const auto& key : keys)
                    marks.push_back(marker(key));
                const auto empty = [](const auto& mark) { return mark.empty(); };
                const bool holds = std::none_of(marks.begin(), marks.end(), empty) &&
                                   std::all_of(unmarkedKeys.begin(), unmarkedKeys.end(),
                                               [&](const auto& key) { return marker(key).empty(); });
                const bool held = holds && heldBefore;
                heldBefore = holds;
                return held;
            },
            markWaitMs);
        EXPECT_TRUE(marked) << run.errorOutput();
        return marks;
    }

    std::string flagsOf(juce::int64 id) const
    {
        return tool("SELECT track_flags & 4, analysis_ver FROM tracks WHERE track_id = " + std::to_string(id) + ";");
    }

    static int count(const std::string& text, const std::string& part)
    {
        int found = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    }

    juce::int64 addTrackAt(const std::string& location)
    {
        auto track = makeTrack(juce::File(location).getFileName());
        track.location = location;
        return addTrack(track);
    }

    struct TwoLongTracks
    {
        std::string first, second;
        juce::int64 firstId, secondId;
    };

    // Two long tracks in the library, which is then left to the runner.
    TwoLongTracks addTwoLongTracksAndClose()
    {
        TwoLongTracks tracks{makeNoiseWav("first.wav", 120.0), makeNoiseWav("second.wav", 120.0), 0, 0};
        tracks.firstId = addTrackAt(tracks.first);
        tracks.secondId = addTrackAt(tracks.second);
        closeLibrary();
        return tracks;
    }
};
} // namespace

TEST_F(AnalyzerCrashRecovery, TheTrackThatCrashedTheLastRunIsMarkedNotAnalysableAndNeverAnalysedAgain)
{
    const auto crashing = makeNoiseWav("crashing.wav", 120.0);
    const auto sound = makeSilentWav("sound.wav", 2.0);
    const auto crashingId = addTrackAt(crashing);
    const auto soundId = addTrackAt(sound);
    closeLibrary();

    EXPECT_EQ(killOnceMarked(1, {"LastAnalyzedTrack"}), std::vector<std::string>{crashing});
    const auto log = runToTheEnd(2);
    EXPECT_EQ(count(log, "Last analyzed track(Corrupt) when application last run:" + crashing + "\n"), 2) << log;
    EXPECT_EQ(count(log, "Application crashed last time with following track: " + crashing), 1) << log;
    EXPECT_EQ(flagsOf(crashingId), "4|1");
    EXPECT_EQ(flagsOf(soundId), "0|1");

    const auto nextLog = runToTheEnd(2);
    EXPECT_EQ(count(nextLog, crashing), 0) << nextLog;
    EXPECT_EQ(count(nextLog, "TrackAnalyzer("), 0) << nextLog;
    EXPECT_EQ(flagsOf(crashingId), "4|1");
}

TEST_F(AnalyzerCrashRecovery, TwoMarksMakeTheirTracksSuspectsThatThreadZeroAnalysesAlone)
{
    const auto [first, second, firstId, secondId] = addTwoLongTracksAndClose();

    killOnceMarked(2, {"LastAnalyzedTrack", "LastAnalyzedTrack1"});
    const auto log = runToTheEnd(2);
    EXPECT_EQ(count(log, "Last analyzed track(Corrupt)"), 0) << log;
    EXPECT_EQ(count(log, "TrackAnalyzer(0): Analysis times"), 2) << log;
    EXPECT_EQ(count(log, "TrackAnalyzer(1)"), 0) << log;
    EXPECT_EQ(flagsOf(firstId), "0|1");
    EXPECT_EQ(flagsOf(secondId), "0|1");
}

TEST_F(AnalyzerCrashRecovery, ACrashOnTheFirstSuspectMarksOnlyThatTrack)
{
    const auto [first, second, firstId, secondId] = addTwoLongTracksAndClose();

    killOnceMarked(2, {"LastAnalyzedTrack", "LastAnalyzedTrack1"});
    // Thread 1 stays idle while a suspect remains, so it never marks one.
    const auto suspect = killOnceMarked(2, {"LastAnalyzedTrack"}, {"LastAnalyzedTrack1"}).front();
    runToTheEnd(2);

    const bool firstCrashed = suspect == first;
    ASSERT_TRUE(firstCrashed || suspect == second) << suspect;
    EXPECT_EQ(flagsOf(firstId), firstCrashed ? "4|1" : "0|1");
    EXPECT_EQ(flagsOf(secondId), firstCrashed ? "0|1" : "4|1");
}
