// The track library view's query for every sort column, and a filter click (one genre), at 10,000 and
// 100,000 tracks, beside the sqlite3 tool running the same ORDER BY on the same file (process start
// included). Each benchmark prints its own time; the tool's runs carry "sqlite3" in their names.
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "tests/libraryviews/support/LargeLibrary.h"
#include "tests/musicdb/support/SqliteTool.h"

#include <benchmark/benchmark.h>

#include <map>

namespace
{
// The bench's libraries, in a temporary folder removed at exit.
struct BenchLibraries
{
    ~BenchLibraries()
    {
        libraries.clear();
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("track-query-bench-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
    std::map<int, std::unique_ptr<LargeLibrary>> libraries;
};

LargeLibrary& libraryOf(int trackCount)
{
    static BenchLibraries bench;
    auto& library = bench.libraries[trackCount];
    if (!library)
        library = std::make_unique<LargeLibrary>(bench.folder.getChildFile(juce::String(trackCount)), trackCount);
    return *library;
}

void viewQuery(benchmark::State& state, int sortColumn, bool filtered)
{
    auto& library = libraryOf(int(state.range(0)));
    TrackLibraryComponent::QueryState query;
    query.sortColumn = sortColumn;
    if (filtered)
        query.filter.genres.add("jazz");
    for (auto _ : state)
    {
        bool cleared = false;
        benchmark::DoNotOptimize(TrackLibraryComponent::runQuery(library.repository(), query, cleared));
    }
}

void toolQuery(benchmark::State& state, int sortColumn, bool filtered)
{
    auto& library = libraryOf(int(state.range(0)));
    const auto sql = "SELECT track_id FROM tracks" + std::string(filtered ? " WHERE genre = 'jazz'" : "") +
                     toolOrderBy(sortColumn, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(library.tool(sql));
}

int registerAll()
{
    for (const auto& column : trackViewColumns())
    {
        const auto name = trackColumnName(column.column).toStdString();
        benchmark::RegisterBenchmark(("view/" + name).c_str(), viewQuery, column.column, false)
            ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("sqlite3/" + name).c_str(), toolQuery, column.column, false)
            ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("view/filter_click", viewQuery, int(TrackColumn::artist), true)
        ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sqlite3/filter_click", toolQuery, int(TrackColumn::artist), true)
        ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
    return 0;
}

const int registered = registerAll();
} // namespace

BENCHMARK_MAIN();
