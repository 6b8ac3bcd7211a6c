// The program's operator new (malloc plus a 16-byte size header) against plain malloc, for the
// block sizes the program allocates most: small records, strings, sample buffers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

static void programOperatorNew(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        void* p = ::operator new(size);
        benchmark::DoNotOptimize(p);
        ::operator delete(p);
    }
}

static void plainMalloc(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}

BENCHMARK(programOperatorNew)->Arg(16)->Arg(256)->Arg(4096)->Arg(65536)->ThreadRange(1, 4);
BENCHMARK(plainMalloc)->Arg(16)->Arg(256)->Arg(4096)->Arg(65536)->ThreadRange(1, 4);

// Prints the cost of the program's operator new relative to malloc per size and thread count.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : times)
        {
            const auto suffix = name.substr(name.find('/'));
            if (name.rfind("programOperatorNew", 0) == 0 && times.count("plainMalloc" + suffix))
                std::printf("operator new / malloc %-24s %.2f\n", suffix.c_str(),
                            time / times["plainMalloc" + suffix]);
        }
    }

private:
    std::map<std::string, double> times;
};

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
