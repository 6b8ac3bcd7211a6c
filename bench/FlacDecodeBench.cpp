// FLAC decode throughput through the plug-in host (container, decoder, block cache and the integer
// to float step) beside the flac tool decoding the same file to /dev/null. Both use the same
// libFLAC, so the counter "vs_flac" (the host's time over the tool's) is the host's overhead. The
// tool's time includes starting the process and its MD5 check, which the host leaves off.
#include "audioengine/plugin_host/AudioPluginManager.h"
#include "bench/MinuteOfFlac.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr int chunkFrames = 4096;

double flacToolSeconds()
{
    const auto start = std::chrono::steady_clock::now();
    if (!runToolQuietly("flac", {"-d", "-s", "-f", "--force-raw-format", "--endian=little", "--sign=signed", "-o",
                                 "/dev/null", MinuteOfFlac::get().flac.getFullPathName().toStdString()}))
        std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::int64_t decodeThroughHost(const juce::File& file, std::vector<float>& left, std::vector<float>& right)
{
    quellor::TrackReader track =
        quellor::AudioPluginManager::getInstance().createReaderFor(file.createInputStream().release(), false);
    if (track.reader == nullptr)
        std::abort();
    const std::int64_t length = track.reader->lengthInSamples;
    float* channels[] = {left.data(), right.data()};
    for (std::int64_t frame = 0; frame < length; frame += chunkFrames)
        track.reader->readSamples(channels, frame, chunkFrames);
    return length;
}

void hostDecode(benchmark::State& state)
{
    const juce::File& file = MinuteOfFlac::get().flac;
    std::vector<float> left(chunkFrames), right(chunkFrames);
    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frames += decodeThroughHost(file, left, right);
    const double hostSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    double toolSeconds = flacToolSeconds();
    for (int run = 0; run < 2; ++run)
        toolSeconds = std::min(toolSeconds, flacToolSeconds());
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(state.iterations() * file.getSize());
    state.counters["flac_ms"] = toolSeconds * 1000.0;
    state.counters["vs_flac"] = hostSeconds / double(state.iterations()) / toolSeconds;
}
} // namespace

BENCHMARK(hostDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
