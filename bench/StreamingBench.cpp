// The streaming road: decoded blocks per second through the decoder thread from a FLAC file, each
// asked for by a buffer and handed back over the rings, beside the flac tool decoding the same file
// ("flac_blocks_per_s"); and the audio thread's cost of one 64-sample read in steady playback.
#include "tests/audioengine/streaming/StreamingFixtures.h"
#include "bench/MinuteOfFlac.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace streaming_test;

namespace
{
constexpr int blockSize = 8192;

double flacToolSeconds()
{
    const auto start = std::chrono::steady_clock::now();
    runTool("flac", {"-d", "-s", "-c", "--force-raw-format", "--endian=little", "--sign=signed",
                     MinuteOfFlac::get().flac.getFullPathName().toStdString()});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void decoderThreadBlocks(benchmark::State& state)
{
    const MinuteOfFlac& file = MinuteOfFlac::get();
    TrackSource* source = openTrack(file.flac);
    if (source == nullptr)
        std::abort();
    DecoderThreadSession session;
    std::int64_t blocks = 0;
    {
        CaterpillarBuffer buffer(nullptr, source, true, true);
        buffer.setCurrentBlockOnly(true);
        for (auto _ : state)
            for (int start = 0; start < file.frames; start += blockSize, ++blocks)
            {
                buffer.setNextReadPosition(start);
                session.router.drainUntil([&] { return buffer.getPendingRequests() == 0; });
            }
    }
    const double seconds = flacToolSeconds();
    state.SetItemsProcessed(blocks);
    state.counters["flac_blocks_per_s"] = double((file.frames + blockSize - 1) / blockSize) / seconds;
}

void steadyRead64(benchmark::State& state)
{
    DecoderThreadSession session;
    CaterpillarBuffer buffer(nullptr, new RampSource(60 * 60 * 44100), true, true);
    buffer.setNextReadPosition(0);
    juce::AudioSampleBuffer out(2, 64);
    for (auto _ : state)
    {
        session.router.drain();
        buffer.getNextAudioBlock(juce::AudioSourceChannelInfo(out));
    }
}
} // namespace

BENCHMARK(decoderThreadBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(steadyRead64)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
