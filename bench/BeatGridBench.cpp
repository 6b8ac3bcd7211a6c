// A track block's beat lines for a 2-hour mix at 120 BPM zoomed in to 64 lines per beat (921,600
// lines): cutting the beat list, and the whole build through a position map without tools and with
// 20 loops (the lines the block builds once per zoom level and then reuses for every paint).
#include "mixeditor/blocks/BeatGrid.h"
#include "mixeditor/blocks/RealToLogicalInternalPositionMapper.h"
#include "tests/mixmodel/support/ClipTools.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr double beatFrames = 22050.0;
constexpr int twoHoursOfBeats = 2 * 60 * 120;
constexpr beatgrid::Spacing finest{64, 1};

std::vector<BeatEntry> twoHoursOfBeatList()
{
    std::vector<BeatEntry> beats;
    for (int k = 0; k <= twoHoursOfBeats; ++k)
        beats.push_back({k * beatFrames, 120.0});
    return beats;
}

// Loops of two beats, two passes each, one every 6 minutes.
struct LoopedTrack
{
    explicit LoopedTrack(int loopCount)
    {
        for (int i = 0; i < loopCount; ++i)
        {
            loops.push_back(std::make_unique<LoopAudioProcess>());
            placeLoop(*loops.back(), (i + 1) * 720 * beatFrames, 2 * beatFrames, 2);
            map.addProcessor(loops.back().get());
        }
    }

    std::vector<std::unique_ptr<LoopAudioProcess>> loops;
    SilentTrack track{static_cast<juce::int64>((twoHoursOfBeats + 1) * beatFrames)};
    RelleAudioSource map{&track, false, 1.0};
};

void cutBeatList(benchmark::State& state)
{
    const std::vector<BeatEntry> beats = twoHoursOfBeatList();
    for (auto _ : state)
        benchmark::DoNotOptimize(beatgrid::linesFromBeats(beats, finest));
}

void buildThroughPositionMap(benchmark::State& state)
{
    const std::vector<BeatEntry> beats = twoHoursOfBeatList();
    LoopedTrack track(static_cast<int>(state.range(0)));
    std::size_t count = 0;
    for (auto _ : state)
    {
        GridLines lines;
        const GridLines input = beatgrid::linesFromBeats(beats, finest);
        lines.reserve(input.size()); // as the track block does
        RealToLogicalInternalPositionMapper mapper(input, lines);
        track.map.mapPositionList(mapper);
        count = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(count);
}
} // namespace

BENCHMARK(cutBeatList)->Unit(benchmark::kMillisecond);
BENCHMARK(buildThroughPositionMap)->ArgName("loops")->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
