// CPU per 64-sample block of one transition rendering its two lanes. The "budget_fraction"
// counter is the share of one block's real-time budget at 44.1 kHz (64 / 44100 s = 1.45 ms).
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
constexpr double blockBudgetSeconds = 64.0 / 44100.0;

void renderTransition(benchmark::State& state)
{
    TransitionAudioProcess transition;
    const double span = 44100.0 * 60;
    transition.setEnd(span);
    transition.prepare(64, true);
    for (int i = 0; i <= 100; ++i)
        transition.getFadeEnvelope(true)->addPoint(transition.getVisibleLength() * i / 100, (i % 10) / 10.0);
    vexolin::audioengine::AudioProcessBuffer lanes[2]{{2, 64}, {2, 64}};
    vexolin::audioengine::AudioProcessBuffer* buffers[2] = {&lanes[0], &lanes[1]};
    double position = 0.0;
    for (auto _ : state)
    {
        // In place, as the callers render: fresh input every block (the fill counts in the figure).
        for (auto& lane : lanes)
        {
            for (int c = 0; c < 2; ++c)
                std::fill(lane.channels[c], lane.channels[c] + 64, 0.5f);
            lane.validLength = 64;
            lane.silent = false;
            lane.position = position;
        }
        transition.render(2, buffers, buffers, nullptr, nullptr);
        benchmark::DoNotOptimize(lanes[1].channels[0][0]);
        // Stays inside the span, crossing the curve's points over and over.
        position = position + 64.0 < span ? position + 64.0 : 0.0;
    }
    state.counters["budget_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * blockBudgetSeconds,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(renderTransition);

BENCHMARK_MAIN();
