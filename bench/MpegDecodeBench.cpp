// Layer III decoding speed of the program's own decoder against libmpg123, on the same 320 kbit/s
// and VBR streams. Prints each decoder's speed and, at the end, our time over mpg123's.
#include "foundation/osal/ProcessLauncher.h"
#include "plugins/codec_mpa/layers/L3Decoder.h"
#include "tests/plugins/mpeg/MpegFrameSplitter.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct Stream
{
    std::vector<uint8_t> bytes;
    std::vector<mpegtest::Frame> frames;
    double seconds = 0;
};

Stream encode(const std::vector<std::string>& lameOptions, const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / "vantrelle-mpeg-bench";
    std::filesystem::create_directories(folder);
    const auto wav = folder / "signal.wav";
    const auto mp3 = folder / (name + ".mp3");
    std::vector<std::string> lame{"lame", "--quiet", "-t"};
    lame.insert(lame.end(), lameOptions.begin(), lameOptions.end());
    lame.insert(lame.end(), {wav.string(), mp3.string()});
    if (osal::runProgram({"sox", "-R", "-n", "-r", "44100", "-c", "2", "-b", "16", wav.string(), "synth", "20", "sine",
                          "100-9000", "square", "220", "synth", "20", "pinknoise", "mix", "tremolo", "5", "95", "vol",
                          "0.6"}) != 0
        || osal::runProgram(lame) != 0)
        std::abort();
    Stream s;
    std::ifstream in(mp3, std::ios::binary);
    s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.frames = mpegtest::splitFrames(s.bytes);
    s.seconds = static_cast<double>(s.frames.size()) * 1152 / 44100;
    return s;
}

const Stream& stream(int which)
{
    static const Stream cbr = encode({"-b", "320"}, "cbr320");
    static const Stream vbr = encode({"-V", "2"}, "vbr");
    return which == 0 ? cbr : vbr;
}

size_t decodeOwn(const Stream& s, vosk::L3Decoder& decoder, std::vector<float>& out)
{
    decoder.reset();
    size_t total = 0;
    for (const auto& frame : s.frames)
    {
        vosk::MpegBitReader bits(frame.bytes.data(), frame.bytes.size());
        const auto header = quellor::MpegHeader::fromBits(bits.read(16) << 16 | bits.read(16));
        if (header.protection == 0)
            bits.read(16);
        int count = 0;
        decoder.decodeFrame(&bits, &header, out.data(), &count);
        total += static_cast<size_t>(count);
    }
    return total;
}

size_t decodeMpg123(const Stream& s, mpg123_handle* handle)
{
    mpg123_open_feed(handle);
    mpg123_feed(handle, s.bytes.data(), s.bytes.size());
    size_t total = 0;
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    while (mpg123_decode_frame(handle, &frameNumber, &audio, &bytes) != MPG123_NEED_MORE)
        total += bytes / sizeof(float);
    mpg123_close(handle);
    return total;
}

mpg123_handle* newMpg123()
{
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    return handle;
}

void ownDecoder(benchmark::State& state)
{
    const Stream& s = stream(static_cast<int>(state.range(0)));
    vosk::L3Decoder decoder;
    std::vector<float> out(2304);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeOwn(s, decoder, out));
    state.counters["x_realtime"] = benchmark::Counter(s.seconds, benchmark::Counter::kIsIterationInvariantRate);
}

void mpg123Decoder(benchmark::State& state)
{
    const Stream& s = stream(static_cast<int>(state.range(0)));
    mpg123_handle* handle = newMpg123();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeMpg123(s, handle));
    state.SetLabel(mpg123_current_decoder(handle));
    state.counters["x_realtime"] = benchmark::Counter(s.seconds, benchmark::Counter::kIsIterationInvariantRate);
    mpg123_delete(handle);
}

BENCHMARK(ownDecoder)->ArgName("vbr")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(mpg123Decoder)->ArgName("vbr")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

template <typename Decode> double fastestSeconds(Decode decode)
{
    double best = 1e9;
    for (int i = 0; i < 15; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        decode();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    vosk::L3Decoder decoder;
    std::vector<float> out(2304);
    mpg123_handle* handle = newMpg123();
    for (int which : {0, 1})
    {
        const Stream& s = stream(which);
        const double own = fastestSeconds([&] { decodeOwn(s, decoder, out); });
        const double reference = fastestSeconds([&] { decodeMpg123(s, handle); });
        std::printf("%s: own/mpg123 time ratio %.2f (own %.1f ms, mpg123 %.1f ms for %.0f s of audio)\n",
                    which == 0 ? "320 kbit/s" : "VBR -V 2", own / reference, own * 1e3, reference * 1e3, s.seconds);
    }
    mpg123_delete(handle);
    benchmark::Shutdown();
    return 0;
}
