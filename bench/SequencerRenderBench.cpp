// CPU per 64-frame block of the sequencer's render with 2, 10 and 40 clips playing at once, half on
// each mixer deck. The clips decode on the rendering thread, so the figure includes decoding. The
// "budget_fraction" counter is the share of one block's real time at 44.1 kHz (64 / 44100 s).
#include "tests/mixeditor/support/StreamSequencer.h"
#include "tests/support/ToolRunner.h"

#include "audioengine/events/EventBuffer.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double blockBudgetSeconds = 64.0 / 44100.0;
constexpr double playedLength = 20 * 44100.0;

// A mix of `count` clips from 0 on, alternating between two files and the two decks.
std::unique_ptr<MixDocument> mixOf(int count, const juce::File& first, const juce::File& second)
{
    auto mix = std::make_unique<MixDocument>("");
    for (int index = 0; index < count; ++index)
    {
        auto* clip = new AudioClip();
        clip->openFile((index % 2 == 0 ? first : second).getFullPathName(), false);
        clip->prepare(64, false);
        clip->setChannel(index % 2);
        mix->getTracks().addProcess(clip);
    }
    return mix;
}

void renderClips(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder = juce::File::createTempFile("sequencer-bench");
    folder.createDirectory();
    const juce::File first = folder.getChildFile("first.wav");
    const juce::File second = folder.getChildFile("second.wav");
    runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", first.getFullPathName().toStdString(), "synth", "30",
                           "sine", "300-900"});
    runToolQuietly("sox", {"-n", "-r", "48000", "-c", "2", second.getFullPathName().toStdString(), "synth", "30",
                           "pinknoise"});
    {
        vexolin::audioengine::AudioManager manager;
        StreamSequencer sequencer(manager, "Mixer/MixStream");
        sequencer.setDocument(mixOf(static_cast<int>(state.range(0)), first, second));
        vexolin::audioengine::AudioProcessBuffer block(2, 64);
        vexolin::audioengine::BlockContext context;
        vexolin::audioengine::EventBuffer events;
        double position = 0.0;
        for (auto _ : state)
        {
            block.clear();
            block.validLength = 64;
            block.position = position;
            block.rate = 1.0;
            sequencer.drainCueFifo();
            sequencer.process(block, block, &context, &events);
            benchmark::DoNotOptimize(block.channels[0][0]);
            position = position + 64.0 < playedLength ? position + 64.0 : 0.0;
        }
        state.counters["budget_fraction"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * blockBudgetSeconds,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    folder.deleteRecursively();
}
} // namespace

BENCHMARK(renderClips)->Arg(2)->Arg(10)->Arg(40);

BENCHMARK_MAIN();
