// The tempo report: every track of the accuracy set (clicks and drums at 70 to 174 BPM, the
// 128 BPM drums also at 48 and 96 kHz) through the program's tempo analysis, decoded through the
// host as the analyser does, and through `aubio tempo` and `aubio beat` in the same run. One row per
// track: the true tempo, both tempos with their Acc1 and Acc2, both beat F-measures (±70 ms) and
// both times in seconds; aubio's time is its two commands, process start included.
#include "tests/analysis/AubioJudge.h"
#include "tests/analysis/TempoAccuracy.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

using namespace tempoaccuracy;

namespace
{
template <typename Body>
double secondsOf(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// "120.21 bpm", or 0 for aubio's "unknown bpm".
double aubioTempo(const std::string& wav)
{
    const std::string answer = runTool("aubio", {"tempo", wav});
    return answer.find("unknown") == std::string::npos ? std::stod(answer) : 0.0;
}

void tempoReport(benchmark::State& state, const TempoCase& tempoCase)
{
    const auto wav = tempoCase.makeWav();
    TempoResult ours;
    double aubioBpm = 0.0;
    std::vector<double> aubioBeats;
    double oursSeconds = 0.0;
    double aubioSeconds = 0.0;
    for (auto _ : state)
    {
        oursSeconds = secondsOf([&] { ours = analyseTempo(wav, tempoCase.rate); });
        aubioSeconds = secondsOf([&] {
            aubioBpm = aubioTempo(wav);
            aubioBeats = aubioTimes("beat", wav);
        });
    }
    const auto truth = tempoCase.trueBeats();
    state.counters["true_bpm"] = tempoCase.bpm;
    state.counters["bpm"] = ours.bpm;
    state.counters["acc1"] = meetsAcc1(ours.bpm, tempoCase.bpm);
    state.counters["acc2"] = meetsAcc2(ours.bpm, tempoCase.bpm);
    state.counters["F"] = beatFMeasure(ours.beats, truth);
    state.counters["s"] = oursSeconds;
    state.counters["aubio_bpm"] = aubioBpm;
    state.counters["aubio_acc1"] = meetsAcc1(aubioBpm, tempoCase.bpm);
    state.counters["aubio_acc2"] = meetsAcc2(aubioBpm, tempoCase.bpm);
    state.counters["aubio_F"] = beatFMeasure(aubioBeats, truth);
    state.counters["aubio_s"] = aubioSeconds;
}
} // namespace

// The fixtures go into a HOME of the run's own, removed at the end.
int main(int argc, char** argv)
{
    const juce::TemporaryFile home;
    home.getFile().createDirectory();
    setenv("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    for (const auto& tempoCase : accuracySet())
        benchmark::RegisterBenchmark(tempoCase.name().c_str(), tempoReport, tempoCase)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    home.getFile().deleteRecursively();
    return 0;
}
