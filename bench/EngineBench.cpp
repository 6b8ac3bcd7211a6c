// CPU per 64-frame engine block for mixer graphs of 1, 2 and 8 streams. The "budget_fraction"
// counter is the share of the real-time budget of one block at 44.1 kHz (64 / 44100 s = 1.45 ms)
// that the block costs; the console prints it with SI prefixes (172u = 0.000172).
#include "tests/audioengine/StreamGraph.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double blockBudgetSeconds = 64.0 / 44100.0;

void renderBlocks(benchmark::State& state)
{
    vexolin::audioengine::testing::StreamGraph graph(static_cast<int>(state.range(0)), 1000.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(graph.renderBlock().channels[0][0]);
    state.counters["budget_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * blockBudgetSeconds,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(renderBlocks)->ArgName("streams")->Arg(1)->Arg(2)->Arg(8);

BENCHMARK_MAIN();
