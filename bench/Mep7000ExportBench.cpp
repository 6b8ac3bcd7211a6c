// Exporting a device library of 10,000 tracks as the MEP-7000 player's library files, beside the
// sqlite3 tool writing the same columns of the same database, sorted by title (NOCASE), to a file.
#include "bench/BenchFolder.h"
#include "bench/SecondsOf.h"
#include "exchange/mep7000/LibraryExport.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int trackCount = 10000;

// Fills the database once, outside the timed work. The repository stays open afterwards, for the
// export to read from.
struct Library
{
    juce::File folder = makeBenchFolder("mep7000-bench");
    juce::File database = folder.getChildFile("music.db");
    std::unique_ptr<MusicRepository> repository;

    Library()
    {
        repository = std::make_unique<MusicRepository>(database.getFullPathName(), MusicRepository::libraryFlags,
                                                       trackCount, "bench");
        // One transaction spans all the inserts, which spares a commit for each track.
        ScopedTransaction transaction(*repository);
        for (int i = 0; i < trackCount; ++i)
        {
            tl::TrackMd track;
            // 7919 shares no factor with 10,000, so each number from 0 to 9999 occurs once, but
            // out of order: i = 1 gives 7919, i = 2 gives 5838. Sorting by title therefore has
            // real work to do.
            track.title = "Song number " + juce::String(i * 7919 % trackCount) + " (Extended Mix)";
            // Every third track has an artist with a leading article. The same number occurs in
            // both forms: track 0 has "The Artist 0", track 997 has "Artist 0".
            track.artist = (i % 3 == 0 ? "The Artist " : "Artist ") + juce::String(i % 997);
            track.album = "Album " + juce::String(i % 101);
            track.genre = "Genre " + juce::String(i % 17);
            track.location = "/vrdb_tracks/Artist " + juce::String(i % 997) + "/song" + juce::String(i) + ".mp3";
            track.track_number = i % 12;
            track.bpm = 120.5f;
            track.file_size = 4000000 + i;
            repository->insertTrack(transaction, track);
        }
        transaction.commit();
    }
    ~Library()
    {
        // The database is closed before its folder is deleted.
        repository.reset();
        folder.deleteRecursively();
    }
};

void mep7000Export(benchmark::State& state)
{
    Library library;
    const auto listing = library.folder.getChildFile("listing.txt");
    // The .output line makes the sqlite3 shell send the rows of the query to listing.txt instead
    // of the standard output.
    const std::string sql = ".output " + listing.getFullPathName().toStdString()
                            + "\nSELECT genre, artist, album, title, location, file_size, track_number, bpm FROM tracks"
                              " ORDER BY title COLLATE NOCASE;\n";
    const auto script = library.folder.getChildFile("listing.sql");
    script.replaceWithText(sql);
    double exportSeconds = 0, toolSeconds = 0;
    for (auto _ : state)
    {
        exportSeconds += secondsOf([&] { mep7000::exportDeviceLibrary(*library.repository, library.folder, "en_US"); });
        // The tool's time includes starting it and reading the script.
        toolSeconds += secondsOf([&] {
            runTool("sqlite3", {library.database.getFullPathName().toStdString(),
                                ".read " + script.getFullPathName().toStdString()});
        });
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["export_s"] = exportSeconds / rounds;
    state.counters["sqlite3_s"] = toolSeconds / rounds;
    // Both sums cover the same number of rounds, so they divide directly: 0.2 s against 0.4 s
    // gives 0.5, and below 1 the export is faster.
    state.counters["ratio"] = exportSeconds / toolSeconds;
}
BENCHMARK(mep7000Export)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
