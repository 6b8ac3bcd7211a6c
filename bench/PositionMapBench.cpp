// The position map of one clip: the rebuild after a tool change for 10, 100 and 1000 loops, and
// the chunks of one 64-sample block played across a clip full of loops.
#include "tests/mixmodel/support/ClipTools.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
// Loops of 1000 samples, two passes each, one every 4000 samples.
struct LoopedClip
{
    explicit LoopedClip(int loopCount)
    {
        for (int i = 0; i < loopCount; ++i)
        {
            loops.push_back(std::make_unique<LoopAudioProcess>());
            placeLoop(*loops.back(), 4000.0 * i, 1000, 2);
            map.addProcessor(loops.back().get());
        }
    }

    std::vector<std::unique_ptr<LoopAudioProcess>> loops;
    SilentTrack track{100'000'000};
    RelleAudioSource map{&track, false, 1.0};
};

void rebuildMap(benchmark::State& state)
{
    LoopedClip clip(static_cast<int>(state.range(0)));
    for (auto _ : state)
        clip.map.rebuild();
}

void playBlock(benchmark::State& state)
{
    LoopedClip clip(1000);
    std::array<play_chunk, 16> chunks{};
    double position = 0.0;
    for (auto _ : state)
    {
        unsigned wanted = 64;
        bool crossed = false;
        benchmark::DoNotOptimize(
            clip.map.getPlayChunks(chunks.data(), 16, &position, 1.0, 1.0, &wanted, &crossed, nullptr));
        if (position > 4'000'000.0)
            position = 0.0;
    }
}
} // namespace

BENCHMARK(rebuildMap)->ArgName("loops")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(playBlock);

BENCHMARK_MAIN();
