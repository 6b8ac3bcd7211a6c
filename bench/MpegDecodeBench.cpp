// Layer III and layer II decoding speed of the program's own decoders against libmpg123, on the same
// 20 s streams (lame at 320 kbit/s and VBR, twolame at 192 kbit/s). Prints each decoder's speed and,
// at the end, our time over mpg123's per stream.
#include "foundation/osal/ProcessLauncher.h"
#include "plugins/codec_mpa/layers/L2Decoder.h"
#include "plugins/codec_mpa/layers/L3Decoder.h"
#include "tests/plugins/mpeg/MpegFrameSplitter.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Measures how fast the program's MPEG audio decoders run next to libmpg123 on identical data. The
// encoded streams are made once, on first use, and kept as raw bytes for mpg123 and as split
// frames for the program's decoders. Registered benchmarks time each decoder alone; main then runs
// the two in turns on each stream and prints the ratio of their best times. Each pass decodes a
// whole stream, and decoders, handles and buffers are set up outside the timed part.
struct Stream
{
    const char* name;
    int layer;
    std::vector<uint8_t> bytes;
    std::vector<mpegtest::Frame> frames;
    double seconds = 0;
};

// The encoder's command line without its input and output, which are appended.
Stream encode(const char* name, const char* file, int layer, std::vector<std::string> encoder)
{
    const auto folder = std::filesystem::temp_directory_path() / "vantrelle-mpeg-bench";
    std::filesystem::create_directories(folder);
    const auto wav = folder / "signal.wav";
    const auto mp3 = folder / file;
    // Input first, then output, the order in which both lame and twolame expect them.
    encoder.insert(encoder.end(), {wav.string(), mp3.string()});
    // With -R sox repeats the same random sequence, so the noise is the same on each call and all
    // streams encode one signal. The encoder runs only if sox succeeded, and a failure of either
    // ends the program, since there would be nothing to measure.
    if (osal::runProgram({"sox", "-R", "-n", "-r", "44100", "-c", "2", "-b", "16", wav.string(), "synth", "20", "sine",
                          "100-9000", "square", "220", "synth", "20", "pinknoise", "mix", "tremolo", "5", "95", "vol",
                          "0.6"}) != 0
        || osal::runProgram(encoder) != 0)
        std::abort();
    Stream s{name, layer, {}, {}, 0};
    std::ifstream in(mp3, std::ios::binary);
    s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.frames = mpegtest::splitFrames(s.bytes);
    // A layer II or layer III frame of MPEG-1 holds 1152 samples per channel. Twenty seconds are
    // 882,000 samples, so at least 766 frames, or 20.01 s; the encoder's padding can add a little
    // more.
    s.seconds = static_cast<double>(s.frames.size()) * 1152 / 44100;
    return s;
}

// Bounds the index given to stream, the benchmarks' arguments and the loop in main, so a new
// stream needs this count raised with it.
constexpr int streamCount = 3;

const Stream& stream(int which)
{
    // The first call encodes all the streams, whichever index it asks for. Callers fetch their
    // stream before timing starts, so this never counts as decoding. For lame, -t leaves out the
    // informational first frame, so the frames counted are audio.
    static const Stream streams[streamCount] = {
        encode("320 kbit/s layer III", "cbr320.mp3", 3, {"lame", "--quiet", "-t", "-b", "320"}),
        encode("VBR -V 2 layer III", "vbr.mp3", 3, {"lame", "--quiet", "-t", "-V", "2"}),
        encode("192 kbit/s layer II", "cbr192.mp2", 2, {"twolame", "--quiet", "-b", "192"}),
    };
    return streams[which];
}

// Any layer other than 2 gets the layer III decoder; the streams above use 2 and 3.
std::unique_ptr<vosk::IVoskDecoderInt> decoderFor(const Stream& s)
{
    if (s.layer == 2)
        return std::make_unique<vosk::L2Decoder>();
    return std::make_unique<vosk::L3Decoder>();
}

size_t decodeOwn(const Stream& s, vosk::IVoskDecoderInt& decoder, std::vector<float>& out)
{
    // A layer III frame may draw on data from earlier frames, so each pass begins with a reset
    // instead of following on from the end of the last one.
    decoder.reset();
    size_t total = 0;
    for (const auto& frame : s.frames)
    {
        vosk::MpegBitReader bits(frame.bytes.data(), frame.bytes.size());
        const auto header = quellor::MpegHeader::fromBits(bits.read(16) << 16 | bits.read(16));
        // A cleared protection bit means that a 16-bit checksum follows the header. It has to be
        // skipped for the decoder to start at the frame's side data.
        if (header.protection == 0)
            bits.read(16);
        int count = 0;
        // Each frame is written to the start of the buffer, over the one before; just the counts
        // are kept.
        decoder.decodeFrame(&bits, &header, out.data(), &count);
        total += static_cast<size_t>(count);
    }
    return total;
}

size_t decodeMpg123(const Stream& s, mpg123_handle* handle)
{
    mpg123_open_feed(handle);
    // The whole stream is fed at once, so a request for more input means that everything has been
    // decoded. Other results, such as the notice of a new format, keep the loop going.
    mpg123_feed(handle, s.bytes.data(), s.bytes.size());
    size_t total = 0;
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    while (mpg123_decode_frame(handle, &frameNumber, &audio, &bytes) != MPG123_NEED_MORE)
        total += bytes / sizeof(float);
    // Closing ends the stream but keeps the handle, which the next pass opens again.
    mpg123_close(handle);
    return total;
}

mpg123_handle* newMpg123()
{
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
    // Gapless mode would cut the encoder's delay and padding. Without it mpg123 puts out full
    // frames, as the program's decoders do.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    // All output formats are cleared before one is allowed, which pins the output to stereo float
    // at the streams' own rate, with no resampling.
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    return handle;
}

void ownDecoder(benchmark::State& state)
{
    const Stream& s = stream(static_cast<int>(state.range(0)));
    const auto decoder = decoderFor(s);
    // Room for one frame: 1152 samples for each of two channels.
    std::vector<float> out(2304);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeOwn(s, *decoder, out));
    state.SetLabel(s.name);
    // The library multiplies the stream's length by the iterations and divides by the time: 20 s
    // decoded in 10 ms shows as 2000.
    state.counters["x_realtime"] = benchmark::Counter(s.seconds, benchmark::Counter::kIsIterationInvariantRate);
}

void mpg123Decoder(benchmark::State& state)
{
    const Stream& s = stream(static_cast<int>(state.range(0)));
    mpg123_handle* handle = newMpg123();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeMpg123(s, handle));
    // mpg123 picks a decoder to suit the processor, so the label names the one that was measured.
    state.SetLabel(std::string(s.name) + ", " + mpg123_current_decoder(handle));
    state.counters["x_realtime"] = benchmark::Counter(s.seconds, benchmark::Counter::kIsIterationInvariantRate);
    mpg123_delete(handle);
}

BENCHMARK(ownDecoder)->ArgName("stream")->DenseRange(0, streamCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(mpg123Decoder)->ArgName("stream")->DenseRange(0, streamCount - 1)->Unit(benchmark::kMillisecond);

double secondsOf(const std::function<void()>& decode)
{
    const auto start = std::chrono::steady_clock::now();
    decode();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of many runs of each, taken in turns so that a busy machine slows both alike.
std::pair<double, double> fastestInTurns(const std::function<void()>& own, const std::function<void()>& reference)
{
    // Starting values far above any real run, so the first measurement replaces them.
    std::pair<double, double> best{1e9, 1e9};
    for (int i = 0; i < 40; ++i)
    {
        best.first = std::min(best.first, secondsOf(own));
        best.second = std::min(best.second, secondsOf(reference));
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<float> out(2304);
    mpg123_handle* handle = newMpg123();
    // This comparison runs for each stream even when a command-line filter left out the registered
    // benchmarks.
    for (int which = 0; which < streamCount; ++which)
    {
        const Stream& s = stream(which);
        const auto decoder = decoderFor(s);
        const auto [own, reference] =
            fastestInTurns([&] { decodeOwn(s, *decoder, out); }, [&] { decodeMpg123(s, handle); });
        // A ratio below 1 means the program's decoder is faster: 15 ms against 20 ms prints 0.75.
        std::printf("%s: own/mpg123 time ratio %.2f (own %.1f ms, mpg123 %.1f ms for %.0f s of audio)\n", s.name,
                    own / reference, own * 1e3, reference * 1e3, s.seconds);
    }
    mpg123_delete(handle);
    benchmark::Shutdown();
    return 0;
}
