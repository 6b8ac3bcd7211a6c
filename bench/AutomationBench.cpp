// CPU per 64-sample block of a clip's effect chain with 8 automated parameters of 10,000 points
// each, and of the same chain beside one transition. The "budget_fraction" counter is the share of
// one block's real-time budget at 44.1 kHz (64 / 44100 s = 1.45 ms).
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/processes/VolumeAudioProcess.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
using vexolin::audioengine::AudioProcessBuffer;

constexpr double blockBudgetSeconds = 64.0 / 44100.0;
constexpr double span = 44100.0 * 60;
constexpr int automatedParameters = 8;
constexpr int pointsPerCurve = 10'000;

// Eight automated processes in a row, each moving one level along a zig-zag curve over the span.
std::vector<std::unique_ptr<AutomatedAudioProcess>> automatedChain()
{
    std::vector<std::unique_ptr<AutomatedAudioProcess>> chain;
    for (int p = 0; p < automatedParameters; ++p)
    {
        auto automation = std::make_unique<AutomatedAudioProcess>();
        automation->addProcess(new vexolin::audioengine::VolumeAudioProcess("Volume", -100.0f, 6.0f));
        automation->setEnd(span);
        automation->prepare(64, true);
        Envelope* curve = nullptr;
        automation->getEnvelope(0, &curve);
        for (int i = 1; i < pointsPerCurve; ++i)
            curve->addPoint(span * i / pointsPerCurve, (i % 10) / 10.0);
        chain.push_back(std::move(automation));
    }
    return chain;
}

void fill(AudioProcessBuffer& block, double position)
{
    for (int c = 0; c < 2; ++c)
        std::fill(block.channels[c], block.channels[c] + 64, 0.5f);
    block.validLength = 64;
    block.silent = false;
    block.position = position;
}

void reportBudget(benchmark::State& state)
{
    state.counters["budget_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * blockBudgetSeconds,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// With range(0) set, a transition renders its two lanes in the same block.
void renderAutomatedEffects(benchmark::State& state)
{
    auto chain = automatedChain();
    TransitionAudioProcess transition;
    transition.setEnd(span);
    transition.prepare(64, true);
    AudioProcessBuffer blocks[2]{{2, 64}, {2, 64}};
    double position = 0.0;
    for (auto _ : state)
    {
        int current = 0;
        fill(blocks[current], position);
        for (auto& automation : chain)
        {
            automation->process(blocks[current], blocks[1 - current], nullptr, nullptr);
            current = 1 - current;
        }
        if (state.range(0) != 0)
        {
            fill(blocks[1 - current], position);
            AudioProcessBuffer* lanes[2] = {&blocks[current], &blocks[1 - current]};
            transition.render(2, lanes, lanes, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(blocks[0].channels[0][0]);
        position = position + 64.0 < span ? position + 64.0 : 0.0;
    }
    reportBudget(state);
}
} // namespace

BENCHMARK(renderAutomatedEffects)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
