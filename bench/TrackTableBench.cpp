// The device track table over a library of 100,000 tracks: a select-all followed by a re-sort (the
// selection is carried over to the new rows by track id), and the refill of the record cache for
// the rows on screen. Each benchmark prints its own time. HOME points into the bench's folder, so
// that the table's settings stay there.
#include "BenchFolder.h"
#include "libraryviews/tracks/DeviceTrackLibraryComponent.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/libraryviews/support/LargeLibrary.h"
#include "tests/support/EditableMountTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr int trackCount = 100000;

struct BenchTable
{
    BenchTable()
    {
        setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        view->setSize(1000, 800);
    }
    ~BenchTable()
    {
        view.reset();
        library.reset();
        folder.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::File folder = makeBenchFolder("track-table-bench");
    std::unique_ptr<LargeLibrary> library = std::make_unique<LargeLibrary>(folder, trackCount);
    EditableMountTable mounts;
    DiscIdDictionary volumes{mounts};
    std::unique_ptr<DeviceTrackLibraryComponent> view =
        std::make_unique<DeviceTrackLibraryComponent>(library->repository(), volumes, nullptr);
};

BenchTable& benchTable()
{
    static BenchTable table;
    return table;
}

void selectAllThenResort(benchmark::State& state)
{
    auto& bench = benchTable();
    auto& table = *bench.view->getTrackTable();
    bool forwards = true;
    for (auto _ : state)
    {
        bench.view->selectAll();
        forwards = !forwards;
        table.sortOrderChanged(firstTrackColumnId, forwards);
    }
    if (bench.view->getSelectedTrackIds().size() != size_t(trackCount))
        state.SkipWithError("the selection did not survive the re-sort");
}

void refillVisibleRows(benchmark::State& state)
{
    auto& table = *benchTable().view->getTrackTable();
    for (auto _ : state)
        table.refillVisibleRows();
    state.counters["records"] = double(table.getCachedRecordCount());
}
} // namespace

BENCHMARK(selectAllThenResort)->Unit(benchmark::kMillisecond);
BENCHMARK(refillVisibleRows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
