// The repository's two heavy paths: flushing 2000 dirty tracks (one UPDATE and commit each, as
// the program writes them back) and loading 100,000 tracks sorted by title (the ICU-collated
// query of the track table followed by the bulk record load of its rows).
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File benchFolder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory)
        .getChildFile("repository-bench-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
}

std::unique_ptr<MusicRepository> makeLibrary(const juce::File& folder, int trackCount, int cacheLimit)
{
    auto repository = std::make_unique<MusicRepository>(folder.getChildFile("music.db").getFullPathName(),
                                                        MusicRepository::libraryFlags, cacheLimit, "Bench");
    juce::Random random(677);
    ScopedTransaction transaction(*repository);
    for (int i = 0; i < trackCount; ++i)
    {
        tl::TrackMd track;
        track.title = "Title " + juce::String(random.nextInt(1000000));
        track.artist = "Artist " + juce::String(i % 500);
        track.location = "/music/" + juce::String(i) + ".mp3";
        repository->insertTrack(transaction, track);
    }
    transaction.commit();
    return repository;
}

void BM_FlushTwoThousandDirtyTracks(benchmark::State& state)
{
    const auto folder = benchFolder();
    auto repository = makeLibrary(folder, 2000, 2001);
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            MusicRepository::WriteLock lock(*repository);
            tl::TrackMd changed;
            changed.title = "Round " + juce::String(++round);
            for (juce::int64 id = 1; id <= 2000; ++id)
                repository->updateTrack(lock, id, changed, trackColumnBit(TrackColumn::title), true);
        }
        state.ResumeTiming();
        repository->flush();
    }
    state.counters["tracks_per_s"] = benchmark::Counter(2000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    repository.reset();
    folder.deleteRecursively();
}
BENCHMARK(BM_FlushTwoThousandDirtyTracks)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoadHundredThousandTracksSortedByTitle(benchmark::State& state)
{
    const auto folder = benchFolder();
    auto repository = makeLibrary(folder, 100000, 2000);
    for (auto _ : state)
    {
        TrackQuery query;
        query.sortColumns = {TrackColumn::title};
        const auto ids = repository->queryTrackIds(query);
        std::map<juce::int64, std::shared_ptr<tl::TrackMd>> tracks;
        for (const auto id : ids)
            tracks[id];
        MusicRepository::ReadLock lock(*repository);
        repository->loadTracks(lock, tracks);
        benchmark::DoNotOptimize(tracks);
        state.counters["tracks"] = double(tracks.size());
    }
    repository.reset();
    folder.deleteRecursively();
}
BENCHMARK(BM_LoadHundredThousandTracksSortedByTitle)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
