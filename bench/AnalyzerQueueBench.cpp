// The analyser queue over 20 generated 60 s tracks with 1, 2 and nproc analyser threads, beside
// `aubio tempo` over the same files in the same run. Counters: "total_s" the time until every
// track is done, "x_realtime" the audio seconds analysed per second, "speed_min", "speed_median"
// and "speed_max" the per-track speed factors of the queue's timing lines, and "aubio_s" the
// time `aubio tempo` takes for the 20 files one after the other (including starting its process).
#include "analysis/queue/TrackAnalyzerQueue.h"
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
#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

namespace
{
constexpr int trackCount = 20;
constexpr double trackSeconds = 60.0;

template <typename Body>
double secondsOf(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

double aubioSeconds()
{
    static const double seconds = secondsOf([] {
        for (const auto& wav : BenchFiles::get().wavs)
            if (!runToolQuietly("aubio", {"tempo", wav}))
                std::abort();
    });
    return seconds;
}

void analyseLibrary(benchmark::State& state)
{
    const auto& files = BenchFiles::get();
    setWorkerThreadLimit(static_cast<unsigned>(state.range(0)));
    static int run = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto library = freshLibrary(files, ++run);
        MusicRepository::setCurrent(library.get());
        SharedCapturingLogger logger;
        juce::Logger::setCurrentLogger(&logger);
        RecordingProgressPool panel;
        VantrelleHolder::getInstance()->setProgressPoolComponent(&panel);
        state.ResumeTiming();

        const double seconds = secondsOf([&] {
            TrackAnalyzerQueue queue(DiscIdDictionary::getInstance());
            runMessagesUntil([&] { return panel.addedCount() > 0 && panel.openTabs() == 0; }, 600000);
        });

        state.PauseTiming();
        VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
        juce::Logger::setCurrentLogger(nullptr);
        MusicRepository::setCurrent(nullptr);
        const auto factors = speedFactors(logger.snapshot());
        if (factors.size() != files.wavs.size())
            state.SkipWithError("not every track was analysed");
        else
        {
            state.counters["total_s"] = seconds;
            state.counters["x_realtime"] = trackCount * trackSeconds / seconds;
            state.counters["speed_min"] = factors.front();
            state.counters["speed_median"] = factors[factors.size() / 2];
            state.counters["speed_max"] = factors.back();
            state.counters["aubio_s"] = aubioSeconds();
        }
        state.ResumeTiming();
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
