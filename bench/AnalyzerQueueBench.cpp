// The analyser queue over 20 generated 60 s tracks with 1, 2 and nproc analyser threads, beside
// `aubio tempo` over the same files run the same way: as many aubio processes at a time as the
// row has analyser threads, at the analysers' nice level (19), in rounds alternated with the
// queue's. Counters (medians over the rounds): "total_s" the time until every track is done,
// "x_realtime" the audio seconds analysed per second, "speed_min", "speed_median" and "speed_max"
// the per-track speed factors of the queue's timing lines (of its last round), "aubio_s" aubio's
// time for the 20 files, and "ratio_min" and "ratio_median" aubio's time over the queue's per
// round. The queue's threads run in this process; each aubio file is a whole process (start,
// decode, exit), as the label says.
#include "analysis/queue/TrackAnalyzerQueue.h"
#include "bench/AlternatedRounds.h"
#include "bench/SecondsOf.h"
#include "foundation/files/DataFolders.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "foundation/threads/WorkerThreadCount.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/analysis/AubioJudge.h"
#include "tests/analysis/GeneratedAudio.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingProgressPool.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <regex>
#include <thread>

namespace
{
constexpr int trackCount = 20;
constexpr double trackSeconds = 60.0;
constexpr int rounds = 3;

// Clicks at 20 tempos from 90 to 147 BPM over faint noise, made once for the whole run.
struct BenchFiles
{
    juce::TemporaryFile folder;
    std::vector<std::string> wavs;

    BenchFiles()
    {
        folder.getFile().createDirectory();
        for (int n = 0; n < trackCount; ++n)
        {
            auto audio = generated::silence(trackSeconds);
            generated::addNoise(audio, 0.01f);
            generated::addClickTrain(audio, 90.0 + 3.0 * n, 0.25, 0.5f);
            wavs.push_back(
                writeWavFile(audio, folder.getFile().getFullPathName().toStdString(), "track" + std::to_string(n))
                    .string());
        }
    }
    ~BenchFiles() { folder.getFile().deleteRecursively(); }

    static const BenchFiles& get()
    {
        static const BenchFiles files;
        return files;
    }
};

// A new library of the files, with no analysis results left from an earlier run.
std::unique_ptr<MusicRepository> freshLibrary(const BenchFiles& files, int run)
{
    juce::File(getDataFolderPath(structuredContentFolder)).deleteRecursively();
    juce::File(getDataFolderPath(peakCacheFolder)).deleteRecursively();
    const auto path = files.folder.getFile().getChildFile("music" + juce::String(run) + ".db");
    auto library = std::make_unique<MusicRepository>(path.getFullPathName(), MusicRepository::libraryFlags, 2000,
                                                     "AnalyzerQueueBench");
    ScopedTransaction transaction(*library);
    for (const auto& wav : files.wavs)
    {
        tl::TrackMd track;
        track.title = juce::File(wav).getFileNameWithoutExtension();
        track.location = wav;
        library->insertTrack(transaction, track);
    }
    transaction.commit();
    return library;
}

std::vector<double> speedFactors(const juce::StringArray& lines)
{
    const std::regex timing(R"(Analysis times for track id \d+ \(speed factor (\d+\.\d)\))");
    std::vector<double> factors;
    for (const auto& line : lines)
    {
        std::smatch match;
        const auto text = line.toStdString();
        if (std::regex_search(text, match, timing))
            factors.push_back(std::stod(match[1]));
    }
    std::sort(factors.begin(), factors.end());
    return factors;
}

// `aubio tempo` over every file at nice 19, processes processes at a time; the seconds it took.
double aubioSeconds(int processes)
{
    const auto& wavs = BenchFiles::get().wavs;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const double seconds = secondsOf([&] {
        std::vector<std::thread> starters;
        for (int n = 0; n < processes; ++n)
            starters.emplace_back([&] {
                for (std::size_t i = next++; i < wavs.size(); i = next++)
                    if (!runToolQuietly("nice", {"-n", "19", "aubio", "tempo", wavs[i]}))
                        failed = true;
            });
        for (auto& starter : starters)
            starter.join();
    });
    if (failed)
        std::abort();
    return seconds;
}

// One queue run over a fresh library: the seconds until every track is done, and the speed
// factors of its timing lines (empty when a track was missed).
struct QueueRun
{
    double seconds = 0.0;
    std::vector<double> factors;
};

QueueRun runQueue(const BenchFiles& files)
{
    static int run = 0;
    auto library = freshLibrary(files, ++run);
    MusicRepository::setCurrent(library.get());
    SharedCapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    RecordingProgressPool panel;
    VantrelleHolder::getInstance()->setProgressPoolComponent(&panel);

    QueueRun result;
    result.seconds = secondsOf([&] {
        TrackAnalyzerQueue queue(DiscIdDictionary::getInstance());
        runMessagesUntil([&] { return panel.addedCount() > 0 && panel.openTabs() == 0; }, 600000);
    });

    VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
    juce::Logger::setCurrentLogger(nullptr);
    MusicRepository::setCurrent(nullptr);
    result.factors = speedFactors(logger.snapshot());
    return result;
}

void analyseLibrary(benchmark::State& state)
{
    const auto& files = BenchFiles::get();
    const int threads = static_cast<int>(state.range(0));
    setWorkerThreadLimit(static_cast<unsigned>(threads));
    for (auto _ : state)
    {
        QueueRun last;
        bool everyTrack = true;
        const AlternatedTimes times = alternatedRounds(
            rounds,
            [&] {
                last = runQueue(files);
                everyTrack = everyTrack && last.factors.size() == files.wavs.size();
                return last.seconds;
            },
            [&] { return aubioSeconds(threads); });
        if (!everyTrack)
        {
            state.SkipWithError("not every track was analysed");
            continue;
        }
        const double seconds = median(times.ours);
        state.counters["total_s"] = seconds;
        state.counters["x_realtime"] = trackCount * trackSeconds / seconds;
        state.counters["speed_min"] = last.factors.front();
        state.counters["speed_median"] = median(last.factors);
        state.counters["speed_max"] = last.factors.back();
        state.counters["aubio_s"] = median(times.peer);
        state.counters["ratio_min"] = times.minRatio();
        state.counters["ratio_median"] = times.medianRatio();
        state.SetLabel("in-process analyser threads vs whole aubio processes");
    }
}
} // namespace

int main(int argc, char** argv)
{
    // The settings, caches and logs of the runs go to a data root of their own, never the user's.
    const juce::TemporaryFile dataRoot;
    dataRoot.getFile().createDirectory();
    setenv("XDG_DATA_HOME", dataRoot.getFile().getFullPathName().toRawUTF8(), 1);
    juce::ScopedJuceInitialiser_GUI juce;
    setLogLevel(static_cast<int>(LogLevel::trace));
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto* benchmark = benchmark::RegisterBenchmark("analyseLibrary", analyseLibrary);
    benchmark->Arg(1)->Arg(2);
    if (processors > 2)
        benchmark->Arg(processors);
    benchmark->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dataRoot.getFile().deleteRecursively();
    return 0;
}
