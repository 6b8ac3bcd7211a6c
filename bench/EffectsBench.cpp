// The effects' cost per 64-sample engine block as a share of its real-time budget (1.45 ms, one block
// at 44.1 kHz): one instance, and eight streams with an instance each. No outside program does these
// effects in process, so no peer is timed: the budget is the measure.
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/effects/CrushAudioProcess.h"
#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/DelayMemoryPool.h"
#include "audioengine/effects/EqAudioProcess.h"
#include "audioengine/effects/FilterAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/effects/PeqAudioProcess.h"
#include "audioengine/effects/TransAudioProcess.h"
#include "audioengine/graph/EngineGlobals.h"
#include "tests/audioengine/effects/FakeClip.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <random>

using namespace vexolin::audioengine;

namespace
{
constexpr int blockSize = 64;
constexpr int effectCount = 9;

struct EffectCase
{
    std::function<std::unique_ptr<AudioProcess>()> make;
    std::vector<std::string> soxEffects;
};

// Echo, roll or delay of 500 ms at half wet, on the running program's pool of four memories.
std::unique_ptr<AudioProcess> makeDelay(int index)
{
    DelayMemoryPool::getInstance(4);
    auto delay = std::make_unique<DelayAudioProcess>(index == 5 ? "Echo" : index == 6 ? "Roll" : "Delay");
    if (index == 6)
        delay->setModeRoll();
    if (index == 7)
        delay->setModeDelay();
    delay->setSyncAgainstBeat(false);
    delay->prepare(blockSize, true);
    delay->time.setRealValue(500);
    delay->wetDry.setRealValue(50.0f);
    return delay;
}

// A full-depth gate of half a beat on a 120 BPM clip.
std::unique_ptr<AudioProcess> makeGate()
{
    static testing::FakeClip clip(120.0f, 1.0, 22050);
    auto gate = std::make_unique<TransAudioProcess>("Trans");
    gate->setContext(&clip);
    gate->prepare(blockSize, true);
    gate->wetDry.setRealValue(100.0f);
    gate->beatTime.setRealValue(-1.0);
    return gate;
}

std::unique_ptr<AudioProcess> makeEffect(int index)
{
    setEngineSampleRate(44100.0);
    setEngineBlockSize(blockSize);
    std::unique_ptr<AudioProcess> effect;
    switch (index)
    {
    case 0: effect = std::make_unique<FilterAudioProcess>("Filter"); break;
    case 1: effect = std::make_unique<PeqAudioProcess>("Wah"); break;
    case 2: effect = std::make_unique<CrushAudioProcess>("Crush"); break;
    case 3: effect = std::make_unique<FxAudioProcess>("Reverb"); break;
    case 4: effect = std::make_unique<EqAudioProcess>("EQ", -100.0f, 6.0f); break;
    case 5: case 6: case 7: effect = makeDelay(index); break;
    default: effect = makeGate(); break;
    }
    effect->prepare(blockSize, true);
    if (auto* filter = dynamic_cast<FilterAudioProcess*>(effect.get()))
        filter->knob.setRealValue(-50.0f);
    if (auto* peq = dynamic_cast<PeqAudioProcess*>(effect.get()))
        peq->knob.setRealValue(10.0f);
    if (auto* crush = dynamic_cast<CrushAudioProcess*>(effect.get()))
        crush->knob.setRealValue(50.0f);
    if (auto* reverb = dynamic_cast<FxAudioProcess*>(effect.get()))
        reverb->wetDry.setRealValue(50.0f), reverb->time.setRealValue(50.0f);
    if (auto* eq = dynamic_cast<EqAudioProcess*>(effect.get()))
        eq->lo.setRealValue(6.0f), eq->hi.setRealValue(-4.0f);
    return effect;
}

void perBlock(benchmark::State& state)
{
    auto effect = makeEffect(static_cast<int>(state.range(0)));
    AudioProcessBuffer in(2, blockSize), out(2, blockSize);
    std::mt19937 random(2);
    std::uniform_real_distribution<float> sample(-0.25f, 0.25f);
    for (int i = 0; i < blockSize; ++i)
        in.channels[0][i] = sample(random), in.channels[1][i] = sample(random);
    in.validLength = blockSize;
    for (auto _ : state)
    {
        in.silent = false;
        effect->process(in, out, nullptr, nullptr);
        benchmark::DoNotOptimize(out.channels[0][0]);
    }
    state.SetLabel(effect->getName());
    // Seconds per block over the 1.45 ms that one block lasts at 44.1 kHz (printed with SI prefixes:
    // "1.6m" is 0.16 %).
    state.counters["budget_share"] =
        benchmark::Counter(1.45e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Eight streams, each with its own instance of the effect, for one 64-sample block each: the share
// of the block's real-time budget at 44.1 kHz, min and median of ten repetitions.
void eightStreams(benchmark::State& state)
{
    constexpr int streams = 8;
    std::vector<std::unique_ptr<AudioProcess>> effects;
    std::deque<AudioProcessBuffer> ins, outs; // buffers neither copy nor move
    std::mt19937 random(3);
    std::uniform_real_distribution<float> sample(-0.25f, 0.25f);
    for (int k = 0; k < streams; ++k)
    {
        effects.push_back(makeEffect(static_cast<int>(state.range(0))));
        ins.emplace_back(2, blockSize);
        outs.emplace_back(2, blockSize);
        for (int i = 0; i < blockSize; ++i)
            ins.back().channels[0][i] = sample(random), ins.back().channels[1][i] = sample(random);
        ins.back().validLength = blockSize;
    }
    for (auto _ : state)
        for (int k = 0; k < streams; ++k)
        {
            ins[k].silent = false;
            effects[k]->process(ins[k], outs[k], nullptr, nullptr);
            benchmark::DoNotOptimize(outs[k].channels[0][0]);
        }
    state.SetLabel(effects.front()->getName());
    state.counters["budget_share"] =
        benchmark::Counter(1.45e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(perBlock)->DenseRange(0, effectCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(eightStreams)
    ->DenseRange(0, effectCount - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

BENCHMARK_MAIN();
