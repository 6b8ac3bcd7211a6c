// The tempo report: every track of the accuracy set (clicks and drums at 70 to 174 BPM, the
// 128 BPM drums also at 48 and 96 kHz) through the program's tempo analysis, decoded through the
// host as the analyser does, and through `aubio tempo` and `aubio beat` in the same run. One row per
// track: the true tempo, both tempos with their Acc1 and Acc2, both beat F-measures (±70 ms), and
// the times of one analysis and of one `aubio tempo` run, taken in alternated rounds: "s" and
// "aubio_s" their medians, "ratio_min" and "ratio_median" aubio's time over ours per round. Our
// analysis runs in this process; aubio's time is a whole process (start, decode, exit), as the
// label says.
#include "analysis/tracks/BpmAnalysis.h"
#include "bench/AlternatedRounds.h"
#include "bench/SecondsOf.h"
#include "tests/analysis/AnalysisFeed.h"
#include "tests/analysis/AubioJudge.h"
#include "tests/analysis/TempoAccuracy.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace tempoaccuracy;

namespace
{
constexpr int rounds = 5;

// "120.21 bpm", or 0 for aubio's "unknown bpm".
double aubioTempo(const std::string& wav)
{
    const std::string answer = runTool("aubio", {"tempo", wav});
    return answer.find("unknown") == std::string::npos ? std::stod(answer) : 0.0;
}

void tempoReport(benchmark::State& state, const TempoCase& tempoCase)
{
    const auto wav = tempoCase.makeWav();
    AlternatedTimes times;
    for (auto _ : state)
        times = alternatedRounds(
            rounds,
            [&] {
                trackanalysis::BpmAnalysis analysis;
                return secondsOf([&] { analysisfeed::analyse(analysis, wav); });
            },
            [&] { return secondsOf([&] { aubioTempo(wav); }); });
    const TempoResult ours = analyseTempo(wav, tempoCase.rate);
    const double aubioBpm = aubioTempo(wav);
    const auto truth = tempoCase.trueBeats();
    state.counters["true_bpm"] = tempoCase.bpm;
    state.counters["bpm"] = ours.bpm;
    state.counters["acc1"] = meetsAcc1(ours.bpm, tempoCase.bpm);
    state.counters["acc2"] = meetsAcc2(ours.bpm, tempoCase.bpm);
    state.counters["F"] = beatFMeasure(ours.beats, truth);
    state.counters["s"] = median(times.ours);
    state.counters["aubio_bpm"] = aubioBpm;
    state.counters["aubio_acc1"] = meetsAcc1(aubioBpm, tempoCase.bpm);
    state.counters["aubio_acc2"] = meetsAcc2(aubioBpm, tempoCase.bpm);
    state.counters["aubio_F"] = beatFMeasure(aubioTimes("beat", wav), truth);
    state.counters["aubio_s"] = median(times.peer);
    state.counters["ratio_min"] = times.minRatio();
    state.counters["ratio_median"] = times.medianRatio();
    state.SetLabel("in-process analysis vs whole aubio tempo process");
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
