// The repository's two heavy paths: flushing 2000 dirty tracks, beside one sqlite3 transaction
// making the same updates on the same file (the counter "vs_one_transaction" is the flush's time
// divided by the transaction's), and loading 100,000 tracks sorted by title (the ICU-collated
// query of the track table followed by the bulk record load of its rows).
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

namespace
{
// Only builds a path; nothing is created on disk here. The random suffix gives each benchmark its
// own database, and the caller deletes the folder when it has finished.
juce::File benchFolder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory)
        .getChildFile("repository-bench-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
}

// Fills a new library in which only the titles are random. The flush benchmark addresses its
// tracks as ids 1 to trackCount, so it relies on a new database numbering its rows from 1.
std::unique_ptr<MusicRepository> makeLibrary(const juce::File& folder, int trackCount, int cacheLimit)
{
    auto repository = std::make_unique<MusicRepository>(folder.getChildFile("music.db").getFullPathName(),
                                                        MusicRepository::libraryFlags, cacheLimit, "Bench");
    // The fixed seed gives the same titles on each run, so timings of the title sort stay
    // comparable.
    juce::Random random(677);
    // All the inserts share this transaction, so the setup pays for one commit instead of one for
    // each track.
    ScopedTransaction transaction(*repository);
    for (int i = 0; i < trackCount; ++i)
    {
        tl::TrackMd track;
        track.title = "Title " + juce::String(random.nextInt(1000000));
        // Artists repeat every 500 tracks (tracks 0 and 500 are both "Artist 0"), while the
        // location below is unique.
        track.artist = "Artist " + juce::String(i % 500);
        track.location = "/music/" + juce::String(i) + ".mp3";
        repository->insertTrack(transaction, track);
    }
    transaction.commit();
    return repository;
}

// Library size, tracks dirtied per round and rows updated by the plain transaction all use this
// number, so both sides of the ratio cover the same rows.
constexpr int flushedTracks = 2000;

template <typename Work>
double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The updates a flush of retitled tracks makes, as one transaction on a connection of its own.
double oneTransactionSeconds(const juce::String& path, const juce::String& title)
{
    // Opening and closing the connection stay outside the timed lambda; building the SQL text and
    // compiling each statement are inside it.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toRawUTF8(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const double seconds = secondsOf([&] {
        sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        const juce::String now(juce::Time::currentTimeMillis());
        for (int id = 1; id <= flushedTracks; ++id)
        {
            // ind_title gets the lower-case form: "Other 1" is stored beside "other 1".
            const juce::String sql = "UPDATE tracks SET title = '" + title + "', ind_title = '"
                                     + title.toLowerCase() + "', date_modified = " + now
                                     + ", modified_by_ed = 'Bench' WHERE track_id = " + juce::String(id) + ";";
            sqlite3_exec(db, sql.toRawUTF8(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return seconds;
}

void BM_FlushTwoThousandDirtyTracks(benchmark::State& state)
{
    const auto folder = benchFolder();
    const auto path = folder.getChildFile("music.db").getFullPathName();
    auto repository = makeLibrary(folder, flushedTracks, flushedTracks + 1);
    int round = 0;
    double flushSeconds = 0.0, transactionSeconds = 0.0;
    for (auto _ : state)
    {
        // Making the tracks dirty is preparation, so it is kept out of the benchmark's time.
        state.PauseTiming();
        {
            // The inner block releases the write lock before flush() is called.
            MusicRepository::WriteLock lock(*repository);
            tl::TrackMd changed;
            // The number goes up each round, so every flush has a title that differs from the
            // stored one.
            changed.title = "Round " + juce::String(++round);
            for (juce::int64 id = 1; id <= flushedTracks; ++id)
                repository->updateTrack(lock, id, changed, trackColumnBit(TrackColumn::title), true);
        }
        state.ResumeTiming();
        // Timed separately as well, because the ratio below needs the flush's seconds as a plain
        // number.
        flushSeconds += secondsOf([&] { repository->flush(); });
        state.PauseTiming();
        transactionSeconds += oneTransactionSeconds(path, "Other " + juce::String(round));
        state.ResumeTiming();
    }
    state.counters["tracks_per_s"] =
        benchmark::Counter(double(flushedTracks) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["one_transaction_ms"] = transactionSeconds * 1000.0 / double(state.iterations());
    state.counters["vs_one_transaction"] = flushSeconds / transactionSeconds;
    // The repository goes first, so that it no longer uses the database when the folder is
    // deleted.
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
        // tracks[id] inserts a null pointer for each id, and loadTracks() takes the map with these
        // keys. The map is ordered by id, so the title order remains only in ids.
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
