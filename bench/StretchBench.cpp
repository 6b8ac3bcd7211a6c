// Converter throughput at three speeds beside libsamplerate's linear converter
// (sndfile-resample -c 4), and time-stretch throughput at tempo 1.05 beside soundstretch -tempo=+5,
// each on the same minute of stereo pink noise. The counters "vs_<tool>" are the engine's time
// over the tool's (below 1: faster). The tools' times include starting the process and reading
// and writing the files, which the engine, working in memory in 64-sample blocks, leaves off.
#include "audioengine/resampling/ISRCImpl.h"
#include "audioengine/resampling/SampleRateConverter.h"
#include "audioengine/stretch/TimeStretch.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

using namespace vexolin::audioengine;

namespace
{
constexpr int blockFrames = 64;

struct BenchFile
{
    juce::TemporaryFile folder;
    juce::File wav;
    juce::AudioBuffer<float> samples;

    BenchFile()
    {
        folder.getFile().createDirectory();
        wav = folder.getFile().getChildFile("noise.wav");
        if (!runToolQuietly("sox", {"-R", "-n", "-r", "44100", "-c", "2", "-b", "16", wav.getFullPathName().toStdString(),
                                    "synth", "60", "pinknoise", "vol", "0.5"}))
            std::abort();
        const std::string raw = runTool("sox", {wav.getFullPathName().toStdString(), "-t", "f32", "-"});
        const int frames = static_cast<int>(raw.size() / (2 * sizeof(float)));
        samples.setSize(2, frames);
        const auto* interleaved = reinterpret_cast<const float*>(raw.data());
        for (int i = 0; i < frames; ++i)
            for (int channel = 0; channel < 2; ++channel)
                samples.setSample(channel, i, interleaved[2 * i + channel]);
    }
    ~BenchFile() { folder.getFile().deleteRecursively(); }

    static BenchFile& get()
    {
        static BenchFile file;
        return file;
    }

    std::string path() const { return wav.getFullPathName().toStdString(); }
    std::string output() const { return folder.getFile().getChildFile("out.wav").getFullPathName().toStdString(); }
};

// The best of three runs of a tool.
double toolSeconds(const std::string& program, const std::vector<std::string>& arguments)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!runToolQuietly(program, arguments))
            std::abort();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Plays the whole file through stage at speed and tempo in engine blocks; returns output frames.
std::int64_t playThrough(IStretchableAudio& stage, double speed, double tempo, int sourceFrames)
{
    float left[blockFrames], right[blockFrames];
    const double advance = blockFrames * speed * tempo;
    std::int64_t frames = 0;
    for (double position = 0.0; position + advance < sourceFrames; position += advance)
    {
        stage.process(position, speed, tempo, left, right, blockFrames, frames == 0);
        frames += blockFrames;
    }
    benchmark::DoNotOptimize(left[0] + right[0]);
    return frames;
}

void report(benchmark::State& state, std::int64_t frames, double seconds, const std::string& tool, double toolTime)
{
    state.SetItemsProcessed(frames);
    state.counters[tool + "_ms"] = toolTime * 1000.0;
    state.counters["vs_" + tool] = seconds / double(state.iterations()) / toolTime;
}

void converter(benchmark::State& state, double speed)
{
    BenchFile& file = BenchFile::get();
    juce::MemoryAudioSource source(file.samples, false);
    const auto kernel = createDefaultResampler(2000, 256);
    SampleRateConverter resampler(kernel.get());
    resampler.setInputReader(&source, 44100.0f, 44100.0f);

    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frames += playThrough(resampler, speed, 1.0, file.samples.getNumSamples());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report(state, frames, seconds, "sndfile_resample",
           toolSeconds("sndfile-resample", {"-by", std::to_string(1.0 / speed), "-c", "4", file.path(), file.output()}));
}

void stretch(benchmark::State& state)
{
    BenchFile& file = BenchFile::get();
    juce::MemoryAudioSource source(file.samples, false);
    const auto kernel = createDefaultResampler(2000, 256);
    SampleRateConverter resampler(kernel.get());
    resampler.setInputReader(&source, 44100.0f, 44100.0f);
    TimeStretch stretcher(nullptr, false);
    stretcher.setInput(&resampler);

    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frames += playThrough(stretcher, 1.0, 1.05, file.samples.getNumSamples());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report(state, frames, seconds, "soundstretch",
           toolSeconds("soundstretch", {file.path(), file.output(), "-tempo=+5"}));
}
} // namespace

BENCHMARK_CAPTURE(converter, speed_0_5, 0.5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(converter, speed_1_0001, 1.0001)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(converter, speed_2, 2.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(stretch)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
