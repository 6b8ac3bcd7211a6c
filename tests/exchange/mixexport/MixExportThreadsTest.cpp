// The export's control: one at a time, cancelling, a failed copy, the private temporary folder and
// the progress estimates of the render loop.
#include "exchange/mixexport/RenderMixOffline.h"
#include "tests/exchange/mixexport/MixExportFixture.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <future>

namespace
{
// Tells the end of its run through an atomic, which each test reads before the manager goes: the thread
// sanitizer does not see JUCE's own wait for a thread as ordering the thread's last calls before it.
class ObservedExport : public MixExportManager
{
public:
    bool hasFinished() const { return finished.load(); }

protected:
    void run() override
    {
        // The base run() does the whole export; the flag is stored after it returns, so a test
        // that loads true also sees what the export wrote on its thread. Setting it earlier would
        // lose that ordering.
        MixExportManager::run();
        finished.store(true);
    }

private:
    std::atomic<bool> finished{false};
};

// Holds its first block until the test releases it.
class HeldExport : public ObservedExport
{
public:
    // A promise can be set once; a second set_value() throws std::future_error. The held flag
    // below keeps later blocks away from firstBlock.
    std::promise<void> firstBlock, release;

    bool renderingProgress(double fraction, int elapsedMs, juce::int64 remainingMs) override
    {
        // A report with fraction 0 comes before any block, so it passes through. exchange()
        // returns the old value: false for the first block, true from then on, so a single block
        // is held.
        if (fraction > 0 && !held.exchange(true))
        {
            firstBlock.set_value();
            // Blocks the export's own thread inside the callback, after firstBlock has told the
            // test. The export therefore counts as running until the test sets release.
            release.get_future().wait();
        }
        return MixExportManager::renderingProgress(fraction, elapsedMs, remainingMs);
    }

private:
    std::atomic<bool> held{false};
};

// Presses the tab's cancel button once the first block is written.
class CancelledExport : public ObservedExport
{
public:
    explicit CancelledExport(RecordingProgressPool& pool) : pool(pool) {}

    bool renderingProgress(double fraction, int elapsedMs, juce::int64 remainingMs) override
    {
        // The press comes before the base class is asked, so its answer for this same block can
        // already reflect the cancel. The latest added tab is the one pressed.
        if (fraction > 0)
            pool.pressCancel(pool.addedCount());
        return MixExportManager::renderingProgress(fraction, elapsedMs, remainingMs);
    }

private:
    RecordingProgressPool& pool;
};

// Reports a failed copy without touching either file, so the rendered temporary stays where it is
// and the target is not created.
class FailingCopyExport : public ObservedExport
{
protected:
    bool copyToTarget(const juce::File&, const juce::File&) override { return false; }
};

// Records the render loop's reports; nothing is ever stopped.
struct ProgressRecorder : IRenderingCallback
{
    struct Report
    {
        double fraction;
        int elapsedMs;
        juce::int64 remainingMs;
    };
    std::vector<Report> reports;
    // The -1 differs from CountingWriter's initial 0, so a render that never calls renderStarted()
    // fails the comparison of the two.
    juce::int64 started = -1, finishedSamples = -1;

    juce::String getTrackAnalysis(juce::int64) override { return {}; }
    void renderStarted(juce::int64 total) override { started = total; }
    bool renderingProgress(double fraction, int elapsedMs, juce::int64 remainingMs) override
    {
        reports.push_back({fraction, elapsedMs, remainingMs});
        return true;
    }
    void renderFinished(juce::int64, juce::int64 samples) override { finishedSamples = samples; }
};

// Counts the samples handed to it.
class CountingWriter : public juce::AudioFormatWriter
{
public:
    CountingWriter() : juce::AudioFormatWriter(nullptr, "count", 44100, 2, 32) {}
    bool write(const int**, int count) override
    {
        // JUCE passes the count per channel, so a stereo block of 512 adds 512 and the sum
        // compares directly with the mix length.
        samples += count;
        return true;
    }
    juce::int64 samples = 0;
};

mode_t modeOf(const juce::File& file)
{
    // Zeroed so that a failed stat() yields mode 0, which cannot equal the expected 0700.
    struct stat status{};
    ::stat(file.getFullPathName().toRawUTF8(), &status);
    // Strips the file type but keeps the setuid, setgid and sticky bits, so the comparison with
    // 0700 is exact for those too.
    return status.st_mode & 07777;
}
} // namespace

class MixExportThreads : public MixExportFixture
{
};

TEST_F(MixExportThreads, ASecondExportWhileOneRunsIsRefusedAndTheFirstFinishes)
{
    const juce::String tone = tenSecondTone();
    HeldExport manager;
    const juce::File target = homeFile("first.ogg");
    ASSERT_TRUE(manager.startExport(-1, -1, oneClipMix(tone).release(), target));
    // Until this returns, the first export might not have reached its render yet; afterwards it is
    // certain to be held in its first block.
    manager.firstBlock.get_future().wait();
    EXPECT_TRUE(manager.isExporting());
    EXPECT_FALSE(manager.startExport(-1, -1, oneClipMix(tone).release(), homeFile("second.ogg")));
    // Must come before the wait below, which would otherwise run into its 60 s timeout with the
    // export thread still held.
    manager.release.set_value();
    ASSERT_TRUE(manager.waitForThreadToExit(60000));
    ASSERT_TRUE(manager.hasFinished());

    EXPECT_FALSE(homeFile("second.ogg").exists());
    runTool("ogginfo", {pathOf(target)});
    EXPECT_FALSE(manager.isExporting());
}

TEST_F(MixExportThreads, CancellingAfterTheFirstBlockLeavesTheTargetAndEmptiesThePrivateFolder)
{
    const juce::File target = homeFile("kept.ogg");
    // Gives the target known content, so the checksum shows whether a cancelled export touched it.
    ASSERT_TRUE(target.replaceWithText("the export of last week"));
    const std::string before = sha256sumOf(pathOf(target));
    CancelledExport manager(pool);
    exportAndWait(manager, oneClipMix(tenSecondTone()), target);
    ASSERT_TRUE(manager.hasFinished());

    EXPECT_EQ(sha256sumOf(pathOf(target)), before);
    const juce::File folder = manager.getTemporaryFile().getParentDirectory();
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 0);
    // The same ten-second tone gives more than ten reports when rendered to its end, as the
    // estimate test below asserts, so fewer than five means an early stop.
    EXPECT_LT(pool.allUpdates().size(), 5u) << "the render stopped after the cancelled block";
}

TEST_F(MixExportThreads, AFailedCopyLeavesTheTemporaryFileInItsPrivateFolderWithoutABox)
{
    RecordingMessageBoxes boxes;
    const juce::File target = homeFile("never.ogg");
    // Declared outside the block because the file is examined after the manager is destroyed,
    // which shows that its destructor does not delete it.
    juce::File temporary;
    {
        FailingCopyExport manager;
        // Constructing the manager registers it with the holder and destroying it clears the
        // entry, as the check after the block confirms.
        EXPECT_EQ(VantrelleHolder::getInstance()->getMixExportManager(), &manager);
        exportAndWait(manager, oneClipMix(tenSecondTone()), target);
        ASSERT_TRUE(manager.hasFinished());
        temporary = manager.getTemporaryFile();
    }
    EXPECT_EQ(VantrelleHolder::getInstance()->getMixExportManager(), nullptr);
    EXPECT_FALSE(target.exists());
    ASSERT_TRUE(temporary.existsAsFile());
    EXPECT_EQ(temporary.getFileName(), "temp1render.ogg");
    const juce::File folder = temporary.getParentDirectory();
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    EXPECT_EQ(folder.getParentDirectory(), juce::File::getSpecialLocation(juce::File::tempDirectory));
    runTool("ogginfo", {pathOf(temporary)});
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(pool.openTabs(), 0);
    // The folder lies in the system's temporary directory and the export leaves it behind, so the
    // test removes it once the checks are done.
    folder.deleteRecursively();
}

TEST_F(MixExportThreads, TheFirstReportHasNoTimesAndTheEstimateChangesAtMostOncePerSecond)
{
    ProgressRecorder recorder;
    CountingWriter writer;
    juce::int64 now = 5000;
    // Each reading advances the time by 300 ms, so with one reading per block the elapsed times
    // run 300, 600, 900, 1200, and the first to reach a full second is 1200.
    const auto clock = [&now] { return now += 300; }; // every block takes 300 ms
    ASSERT_TRUE(renderMixOffline(oneClipMix(tenSecondTone()).release(), writer, -6.0, recorder, clock));

    EXPECT_EQ(writer.samples, recorder.started);
    EXPECT_EQ(recorder.finishedSamples, recorder.started);
    ASSERT_GT(recorder.reports.size(), 10u);
    EXPECT_EQ(recorder.reports[0].fraction, 0.0);
    EXPECT_EQ(recorder.reports[0].elapsedMs, -1);
    EXPECT_EQ(recorder.reports[0].remainingMs, -1);
    EXPECT_EQ(recorder.reports.back().fraction, 1.0);
    int lastChangeAt = 0;
    // Starts at 1 because each report is compared with the one before it; report 0 holds the -1
    // placeholders.
    for (size_t index = 1; index < recorder.reports.size(); ++index)
    {
        const auto& report = recorder.reports[index];
        if (report.remainingMs == recorder.reports[index - 1].remainingMs)
            continue;
        // The step from -1 to the first estimate counts as a change, measured from 0. After a
        // change at 1200, another at 2100 would fail with 900, while one at 2400 passes with 1200.
        EXPECT_GE(report.elapsedMs - lastChangeAt, 1000) << "report " << index;
        EXPECT_GE(report.remainingMs, 0);
        lastChangeAt = report.elapsedMs;
    }
    // Had the estimate stayed at -1 throughout, the loop would have skipped each report and
    // checked nothing.
    EXPECT_GT(lastChangeAt, 0) << "estimates were made";
}
