// Read throughput of the two file input streams that audio clips use, beside a plain std::ifstream
// read of the same file, in the chunk sizes that decoders ask for.
#include "foundation/streams/MappedInputStream.h"
#include "foundation/streams/NonMappedInputStream.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <vector>

namespace
{
// 32 MiB, or 33,554,432 bytes, which fits the int total in readAll().
constexpr int fileSize = 32 * 1024 * 1024;

// One file of random bytes for the whole run, deleted at exit.
const juce::File& benchFile()
{
    static const juce::TemporaryFile temporary(".bin");
    // Runs once, on the first call, and must come after temporary, whose path it uses. The fixed
    // seed writes the same bytes on each run.
    static const bool written = [] {
        std::vector<char> bytes(fileSize);
        std::mt19937 random(7);
        for (auto& byte : bytes)
            byte = static_cast<char>(random());
        return temporary.getFile().replaceWithData(bytes.data(), bytes.size());
    }();
    if (!written)
        std::abort();
    return temporary.getFile();
}

// Each call of read opens the file anew and returns the bytes it got, so opening and closing are
// part of the time. Only the chunk buffer is reused.
template <typename Read>
void readWholeFile(benchmark::State& state, Read read)
{
    std::vector<char> chunk(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(read(chunk));
    state.SetBytesProcessed(state.iterations() * fileSize);
}

int readAll(juce::InputStream& stream, std::vector<char>& chunk)
{
    int total = 0;
    // A read of 0 bytes ends the loop, while a short read is simply added. With 4096-byte chunks
    // the file takes 8192 full reads.
    while (const int got = stream.read(chunk.data(), static_cast<int>(chunk.size())))
        total += got;
    return total;
}

void plainIfstream(benchmark::State& state)
{
    // Calling benchFile() here creates the file before the timed loop starts.
    const auto path = benchFile().getFullPathName().toStdString();
    readWholeFile(state, [&](std::vector<char>& chunk) {
        std::ifstream in(path, std::ios::binary);
        std::streamsize total = 0;
        // A short last read sets the stream's fail state although it delivered bytes, so gcount()
        // decides whether they still count. The next read then gets 0 and ends the loop.
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
            total += in.gcount();
        return total;
    });
}

void bufferedStream(benchmark::State& state)
{
    readWholeFile(state, [](std::vector<char>& chunk) {
        NonMappedInputStream stream(benchFile());
        return readAll(stream, chunk);
    });
}

void mappedStream(benchmark::State& state)
{
    // The stream is constructed inside the lambda, so setting up and releasing it is timed along
    // with the reads.
    readWholeFile(state, [](std::vector<char>& chunk) {
        MappedInputStream stream(benchFile());
        return readAll(stream, chunk);
    });
}
} // namespace

BENCHMARK(plainIfstream)->Arg(4096)->Arg(65536);
BENCHMARK(bufferedStream)->Arg(4096)->Arg(65536);
BENCHMARK(mappedStream)->Arg(4096)->Arg(65536);

BENCHMARK_MAIN();
