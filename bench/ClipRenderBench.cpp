// CPU per 64-sample block of two lanes, each playing a clip with a loop, a key shift of three
// semitones and a volume curve at tempo 0.95. The clips decode on the rendering thread (as the
// offline renderer's do), so the figure includes decoding. The "budget_fraction" counter is the
// share of one block's real-time budget at 44.1 kHz (64 / 44100 s = 1.45 ms).
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/resampling/StereoResampler.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/envelopes/Envelope.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace
{
constexpr double blockBudgetSeconds = 64.0 / 44100.0;
constexpr double loopStart = 44100.0;
constexpr double loopLength = 20'000.0;
constexpr int loopPasses = 1000;

struct Lane
{
    AudioClip clip;
    vexolin::audioengine::StereoResampler resampler{false, vexolin::audioengine::StereoResampler::defaultMaxRate};
    vexolin::audioengine::AudioProcessBuffer in{2, 64};
    vexolin::audioengine::AudioProcessBuffer out{2, 64};

    explicit Lane(const juce::File& file)
    {
        clip.openFile(file.getFullPathName(), false);
        clip.prepare(64, false);
        auto* loop = new LoopAudioProcess;
        loop->setStart(loopStart, false, false, false);
        loop->setLength(loopLength);
        loop->setIterations(loopPasses);
        clip.addProcess(loop);
        clip.setSpeedMap({{0, 1.0f, 1}});
        clip.setKeyEnvelope({{0, 300.0f, 1}});
        Envelope* volume = clip.getEnvelope(2);
        volume->addPoint(0.0, 0.2);
        volume->addPoint(loopStart + loopLength * loopPasses, 0.9);
        in.clear();
        in.validLength = 64;
        in.rate = 0.95;
    }

    void play(double position)
    {
        in.position = position;
        clip.setStereoResampler(&resampler);
        clip.process(in, out, nullptr, nullptr);
    }
};

void renderTwoLanes(benchmark::State& state)
{
    const juce::File folder = juce::File::createTempFile("clip-bench");
    folder.createDirectory();
    std::array<juce::File, 2> files{folder.getChildFile("first.wav"), folder.getChildFile("second.wav")};
    runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", files[0].getFullPathName().toStdString(), "synth", "30",
                           "sine", "300-900"});
    runToolQuietly("sox", {"-n", "-r", "48000", "-c", "2", files[1].getFullPathName().toStdString(), "synth", "30",
                           "pinknoise"});
    std::array<std::unique_ptr<Lane>, 2> lanes{std::make_unique<Lane>(files[0]), std::make_unique<Lane>(files[1])};
    // From just before the loop, around its passes.
    double position = loopStart - 6400.0;
    for (auto _ : state)
    {
        for (auto& lane : lanes)
            lane->play(position);
        benchmark::DoNotOptimize(lanes[1]->out.channels[0][0]);
        position = position + 64.0 * 0.95 < loopStart + loopLength * 50 ? position + 64.0 * 0.95 : loopStart - 6400.0;
    }
    state.counters["budget_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * blockBudgetSeconds,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    lanes = {};
    folder.deleteRecursively();
}
} // namespace

BENCHMARK(renderTwoLanes);

BENCHMARK_MAIN();
