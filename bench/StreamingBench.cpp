// The streaming road: decoded blocks per second through the decoder thread from a FLAC file, each
// asked for by a buffer and handed back over the rings, beside the flac tool decoding the same file
// ("flac_blocks_per_s"); and the audio thread's cost of one 64-sample read in steady playback.
#include "audioengine/plugin_host/AudioPluginManager.h"
#include "tests/audioengine/streaming/StreamingFixtures.h"
#include "tests/support/FlacFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace streaming_test;

namespace
{
constexpr int blockSize = 8192;

// One minute of stereo 16-bit noise at 44.1 kHz, made once for the whole run, removed at exit.
struct BenchFile
{
    juce::TemporaryFile folder;
    juce::File flac;
    int frames = 0;

    BenchFile()
    {
        folder.getFile().createDirectory();
        flac = makeFlacFile(folder.getFile(), {16, 2, 44100, 60.0, {}});
        if (!flac.existsAsFile())
            std::abort();
        frames = 60 * 44100;
    }
    ~BenchFile() { folder.getFile().deleteRecursively(); }

    static const BenchFile& get()
    {
        static const BenchFile file;
        return file;
    }
};

// A juce reader source that owns the host's reader.
struct TrackHolder
{
    quellor::TrackReader track;
};

class TrackSource : private TrackHolder, public juce::AudioFormatReaderSource
{
public:
    explicit TrackSource(quellor::TrackReader opened)
        : TrackHolder{std::move(opened)}, juce::AudioFormatReaderSource(track.reader.get(), false)
    {
    }
};

double flacToolSeconds()
{
    const auto start = std::chrono::steady_clock::now();
    runTool("flac", {"-d", "-s", "-c", "--force-raw-format", "--endian=little", "--sign=signed",
                     BenchFile::get().flac.getFullPathName().toStdString()});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void decoderThreadBlocks(benchmark::State& state)
{
    const BenchFile& file = BenchFile::get();
    auto track = quellor::AudioPluginManager::getInstance().createReaderFor(file.flac.createInputStream().release(), true);
    if (track.reader == nullptr)
        std::abort();
    DecoderThreadSession session;
    std::int64_t blocks = 0;
    {
        CaterpillarBuffer buffer(nullptr, new TrackSource(std::move(track)), true, true);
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
