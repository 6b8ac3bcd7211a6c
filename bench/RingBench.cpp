// Ring throughput: one producer thread, one consumer thread, a fixed-size record, against
// boost::lockfree::spsc_queue of the same capacity. Prints how many times slower the ring is.
#include "foundation/rings/Fifo.h"

#include <benchmark/benchmark.h>
#include <boost/lockfree/spsc_queue.hpp>
#include <boost/make_shared.hpp>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace
{
struct Record
{
    std::uint32_t sequence;
    std::uint32_t tag;
    std::uint64_t payload[3];
};

constexpr int capacity = 1024;
constexpr std::uint32_t messagesPerIteration = 100'000;

// Each iteration moves messagesPerIteration records to a fresh consumer thread and waits for it, so
// both sides are in the time.
template <typename Push, typename Pop>
void runPipeline(benchmark::State& state, Push push, Pop pop)
{
    for (auto _ : state)
    {
        std::uint64_t checksum = 0;
        std::thread consumer([&] {
            Record record{};
            for (std::uint32_t i = 0; i < messagesPerIteration; ++i)
            {
                pop(record);
                checksum += record.sequence;
            }
        });
        for (std::uint32_t i = 0; i < messagesPerIteration; ++i)
            push(Record{i, 705, {i, i, i}});
        consumer.join();
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * messagesPerIteration);
}

void BM_Fifo(benchmark::State& state)
{
    Fifo<Record> fifo("bench", capacity, boost::make_shared<osal::Semaphore>(0));
    runPipeline(
        state,
        [&](const Record& record) {
            Record* slot;
            while ((slot = fifo.tryReserve()) == nullptr)
                std::this_thread::yield();
            *slot = record;
            fifo.commit();
        },
        [&](Record& out) { fifo.pop(out, true); });
}
BENCHMARK(BM_Fifo)->UseRealTime()->Unit(benchmark::kMillisecond);

// The lock-free queue has no wake-up: its consumer polls.
void BM_SpscQueue(benchmark::State& state)
{
    boost::lockfree::spsc_queue<Record> queue(capacity - 1);
    runPipeline(
        state,
        [&](const Record& record) {
            while (!queue.push(record))
                std::this_thread::yield();
        },
        [&](Record& out) {
            while (!queue.pop(out))
                std::this_thread::yield();
        });
}
BENCHMARK(BM_SpscQueue)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> timePerIteration;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                timePerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.timePerIteration;
    if (times.count("BM_Fifo") != 0 && times.count("BM_SpscQueue") != 0)
        std::printf("Fifo / spsc_queue time per message: %.2f\n", times.at("BM_Fifo") / times.at("BM_SpscQueue"));
    return 0;
}
