// The beat-tracking kit over 300 s of generated drums, in × realtime, beside aubio on the same WAV
// file in the same run: "onsetsAndEstimate" against `aubio onset`, "wholeKit" (pre-analysis and
// tracking as the tempo analysis drives it) against `aubio tempo`. The counter "vs_aubio" is the
// kit's time over aubio's; aubio's time includes starting its process.
#include "analysis/beatkit/CDaLoopa.h"
#include "analysis/beatkit/CaufTAKT_If.h"
#include "analysis/beatkit/COnsetTracking.h"
#include "tests/analysis/AubioJudge.h"
#include "tests/analysis/GeneratedAudio.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
constexpr double trackSeconds = 300.0;
constexpr int blockSize = 1024;
constexpr int tempoBufferSeconds = 24;

// The drums, made once for the whole run, and the same audio as a 16-bit WAV file for aubio.
struct BenchTrack
{
    juce::TemporaryFile folder;
    std::vector<float> left = generated::drums(trackSeconds);
    std::vector<float> right = left;
    std::string wav;

    BenchTrack()
    {
        folder.getFile().createDirectory();
        wav = writeWavFile(left, folder.getFile().getFullPathName().toStdString(), "drums").string();
    }
    ~BenchTrack() { folder.getFile().deleteRecursively(); }

    static const BenchTrack& get()
    {
        static const BenchTrack track;
        return track;
    }
};

template <typename Body>
double secondsOf(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Hands the track to process in stereo blocks of 1024, as the tempo analysis does.
template <typename Process>
void forEachBlock(const BenchTrack& track, Process process)
{
    const auto samples = static_cast<int>(track.left.size());
    for (int at = 0; at < samples; at += blockSize)
    {
        float* channels[] = {const_cast<float*>(track.left.data()) + at, const_cast<float*>(track.right.data()) + at};
        process(channels, std::min(blockSize, samples - at));
    }
}

double aubioSeconds(const std::string& command)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
        best = std::min(best, secondsOf([&] {
                            if (!runToolQuietly("aubio", {command, BenchTrack::get().wav}))
                                std::abort();
                        }));
    return best;
}

void reportAgainstAubio(benchmark::State& state, double kitSeconds, const std::string& command)
{
    const double aubio = aubioSeconds(command);
    const double perRun = kitSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = trackSeconds / perRun;
    state.counters["aubio_x_realtime"] = trackSeconds / aubio;
    state.counters["vs_aubio"] = perRun / aubio;
}

void onsetsAndEstimate(benchmark::State& state)
{
    const BenchTrack& track = BenchTrack::get();
    double kitSeconds = 0.0;
    for (auto _ : state)
        kitSeconds += secondsOf([&] {
            std::unique_ptr<COnsetTracking> detector;
            if (COnsetTracking::create(detector, generated::sampleRate, 2) != 0)
                std::abort();
            forEachBlock(track, [&](float** channels, int n) { detector->process(channels, n); });
            detector->finish();
            CDaLoopa estimator(3, 2048, 256, tempoBufferSeconds * generated::sampleRate, generated::sampleRate);
            estimator.analyse(track.left.data());
            benchmark::DoNotOptimize(estimator.getTempo());
            benchmark::DoNotOptimize(detector->getOnsetMarks().getCount());
        });
    reportAgainstAubio(state, kitSeconds, "onset");
}

void wholeKit(benchmark::State& state)
{
    const BenchTrack& track = BenchTrack::get();
    double kitSeconds = 0.0;
    for (auto _ : state)
        kitSeconds += secondsOf([&] {
            CaufTAKT_If* kit = nullptr;
            if (CaufTAKT_If::CreateInstance(&kit, generated::sampleRate, 2) != 0)
                std::abort();
            forEachBlock(track, [&](float** channels, int n) { kit->PreAnalysis(channels, n); });
            kit->FinishPreAnalysis(true);
            kit->SetInitialBPMEstimate(kit->GetBPMEstimate());
            if (kit->Process(0.0f, 0, false, false) != 0)
                std::abort();
            benchmark::DoNotOptimize(kit->GetBPM());
            CaufTAKT_If::DestroyInstance(&kit);
        });
    reportAgainstAubio(state, kitSeconds, "tempo");
}
} // namespace

BENCHMARK(wholeKit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(onsetsAndEstimate)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
