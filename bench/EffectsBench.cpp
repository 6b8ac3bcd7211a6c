// The effects' cost per 64-sample engine block (the budget is 1.45 ms, one block at 44.1 kHz) and
// their speed over one minute of stereo noise beside sox running its own filter, equaliser, reverb,
// echos and tremolo on the same samples. Counters: "x_realtime" for the effect, "vs_sox" its time over sox's
// (sox's includes starting the process and reading the file).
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
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>

using namespace vexolin::audioengine;

namespace
{
constexpr int blockSize = 64;
constexpr int minuteFrames = 44100 * 60;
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

const std::vector<std::string>& soxEffectFor(int index)
{
    static const std::vector<std::vector<std::string>> effects{
        {"lowpass", "-2", "632.4555", "0.7q", "lowpass", "-2", "632.4555", "0.7q"},
        {"equalizer", "650", "0.7q", "4.6"},
        {},
        {"reverb", "50", "50"},
        {"bass", "6", "300", "1q", "treble", "-4", "3300", "1q"},
        {"echos", "0.8", "0.9", "500", "0.7"},
        {"echos", "0.8", "0.9", "500", "0.7"},
        {"echo", "0.8", "0.9", "500", "0.7"},
        {"tremolo", "4", "100"},
    };
    return effects[static_cast<std::size_t>(index)];
}

// One minute of stereo noise as a raw float file, made once for the run and removed at exit.
struct MinuteOfNoise
{
    juce::TemporaryFile file{".raw"};
    std::vector<float> left, right;

    MinuteOfNoise() : left(minuteFrames), right(minuteFrames)
    {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> sample(-0.25f, 0.25f);
        std::vector<float> interleaved(2 * static_cast<std::size_t>(minuteFrames));
        for (int i = 0; i < minuteFrames; ++i)
            interleaved[2 * i] = left[i] = sample(random), interleaved[2 * i + 1] = right[i] = sample(random);
        file.getFile().replaceWithData(interleaved.data(), interleaved.size() * sizeof(float));
    }

    static const MinuteOfNoise& get()
    {
        static const MinuteOfNoise noise;
        return noise;
    }
};

double soxSeconds(const std::vector<std::string>& effects)
{
    std::vector<std::string> arguments{"-t", "f32", "-r", "44100", "-c", "2",
                                       MinuteOfNoise::get().file.getFile().getFullPathName().toStdString(),
                                       "-t", "f32", "/dev/null"};
    arguments.insert(arguments.end(), effects.begin(), effects.end());
    const auto start = std::chrono::steady_clock::now();
    if (!runToolQuietly("sox", arguments))
        std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

void minute(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const MinuteOfNoise& noise = MinuteOfNoise::get();
    AudioProcessBuffer in(2, blockSize), out(2, blockSize);
    double seconds = 0.0;
    for (auto _ : state)
    {
        auto effect = makeEffect(index);
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame + blockSize <= minuteFrames; frame += blockSize)
        {
            std::copy_n(noise.left.data() + frame, blockSize, in.channels[0]);
            std::copy_n(noise.right.data() + frame, blockSize, in.channels[1]);
            in.validLength = blockSize;
            in.silent = false;
            effect->process(in, out, nullptr, nullptr);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetLabel(effect->getName());
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = 60.0 / perRun;
    if (!soxEffectFor(index).empty())
        state.counters["vs_sox"] = perRun / soxSeconds(soxEffectFor(index));
}
} // namespace

BENCHMARK(perBlock)->DenseRange(0, effectCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(minute)->DenseRange(0, effectCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
