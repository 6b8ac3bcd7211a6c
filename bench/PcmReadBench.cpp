// PCM WAV read throughput through the codec plug-in host and its modules (stereo float32 out, as
// the engine reads a track), beside sox converting the same file to float32.
#include "audioengine/plugin_host/AudioPluginManager.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr int sampleRate = 44100;
constexpr int seconds = 30;
constexpr std::int64_t frameCount = std::int64_t(sampleRate) * seconds;
constexpr int framesPerRead = 4096;

bool runQuietly(const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    return process.start(arguments, 0) && process.waitForProcessToFinish(120000) && process.getExitCode() == 0;
}

// One 16-bit stereo WAV of noise for the whole run, deleted at exit.
const juce::File& benchFile()
{
    static const juce::TemporaryFile temporary(".wav");
    static const bool written =
        runQuietly({"sox", "-n", "-r", juce::String(sampleRate), "-c", "2", "-b", "16",
                    temporary.getFile().getFullPathName(), "synth", juce::String(seconds), "whitenoise"});
    if (!written)
        std::abort();
    return temporary.getFile();
}

void hostRead(benchmark::State& state)
{
    std::vector<float> left(framesPerRead), right(framesPerRead);
    for (auto _ : state)
    {
        auto track = quellor::AudioPluginManager::getInstance().createReaderFor(
            benchFile().createInputStream().release(), true);
        if (track.reader == nullptr || track.reader->lengthInSamples != frameCount)
            std::abort();
        float* channels[] = {left.data(), right.data()};
        for (std::int64_t first = 0; first < frameCount; first += framesPerRead)
            track.reader->readSamples(channels, first, framesPerRead);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * frameCount);
}

// sox reads, converts and writes float32 to /dev/null; its process start is part of the figure.
void soxRead(benchmark::State& state)
{
    const juce::String path = benchFile().getFullPathName();
    for (auto _ : state)
        if (!runQuietly({"sox", path, "-t", "f32", "/dev/null"}))
            std::abort();
    state.SetItemsProcessed(state.iterations() * frameCount);
}
} // namespace

// Wall-clock time for both: the sox process does its work outside this one.
BENCHMARK(hostRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(soxRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
