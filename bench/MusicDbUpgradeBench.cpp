// The upgrade of a version-666 library of 100,000 tracks (each with a structured content, moved into
// an analysis file of its own) and 1000 mixes (each a document of one clip with an automated tool of
// three effects, converted by step 3 and measured by step 6): the seconds of each step (counters step1 to step11,
// from its "Initializing" to its "Finalizing") and of the VACUUM that compacts the file afterwards.
#include "musicdb/repository/MusicRepository.h"
#include "musicdb/upgrade/IConvert.h"
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <map>

namespace
{
// Builds an old library file, runs the program's upgrade on it once and reports how long its parts
// took. fillLibrary writes the rows through SQLite directly, into a schema that makeOldSchema must
// have created. Step times come from the progress reports the upgrade sends to StepTimer. The
// VACUUM sends no such report here, so its time comes from a profiling hook that SQLite installs
// on each connection opened during the run.
constexpr int trackCount = 100000;
constexpr int mixCount = 1000;

using Clock = std::chrono::steady_clock;

struct StepTimer : tl::IConvert
{
    void progress(int current, int total, const juce::String& title, const juce::String& text) override
    {
        // Start and end of a step are recognised by their exact count and text; all other reports
        // are ignored. The title's last " version " is followed by the version the step leads to,
        // so a title ending in " version 4" is stored under 3 and shown as step3.
        if (total == 1 && current == 0 && text == "Initializing")
            started = Clock::now();
        else if (total == 1 && current == 1 && text == "Finalizing")
            seconds[title.fromLastOccurrenceOf(" version ", false, false).getIntValue() - 1] =
                std::chrono::duration<double>(Clock::now() - started).count();
    }
    // Holds the latest start alone, which is enough as long as each step finishes before the next
    // begins.
    Clock::time_point started;
    std::map<int, double> seconds; // by the step's first version number
};

// Set by the profiling hook and read after the loop. It stays 0 if no matching statement was seen.
double vacuumSeconds = 0.0;

// SQLite calls this as a statement finishes, with the statement and its running time in
// nanoseconds: 2,500,000,000 becomes 2.5 s. The text must match exactly, semicolon included, so a
// VACUUM worded differently would go unnoticed. A later match replaces an earlier one.
int profileVacuum(unsigned, void*, void* statement, void* nanoseconds)
{
    if (juce::String(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) == "VACUUM;")
        vacuumSeconds = double(*static_cast<sqlite3_int64*>(nanoseconds)) / 1e9;
    return 0;
}

// SQLite runs this for each connection as it opens, which is how the hook reaches connections the
// upgrade opens for itself. A result other than SQLITE_OK would make the opening fail.
int profileNewConnection(sqlite3* connection, const char**, const void*)
{
    sqlite3_trace_v2(connection, SQLITE_TRACE_PROFILE, profileVacuum, nullptr);
    return SQLITE_OK;
}

void fillLibrary(const juce::File& file)
{
    sqlite3* db = nullptr;
    // Opened without the create flag, so the file must already exist.
    sqlite3_open_v2(file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // One transaction for all rows, since a commit per insert would make the filling far slower.
    sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
    sqlite3_stmt* track = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tracks (title, artist, album, genre, location, bpm, sample_rate, "
                       "play_time_secs, track_flags, structured_ct) VALUES (?, ?, 'Album', 'House', ?, ?, 44100, 240, "
                       "2, ?);",
                       -1, &track, nullptr);
    const juce::String content = "<TrackAnalysedData>" + juce::String::repeatedString("0.5 ", 60) + "</TrackAnalysedData>";
    for (int i = 0; i < trackCount; ++i)
    {
        // Every third title starts with an article: "The Title 0", "Title 1", "Title 2", "The
        // Title 3".
        const juce::String title = (i % 3 == 0 ? "The Title " : "Title ") + juce::String(i);
        const juce::String location = "/music/artist" + juce::String(i % 500) + "/" + juce::String(i) + ".mp3";
        sqlite3_bind_text(track, 1, title.toRawUTF8(), -1, SQLITE_TRANSIENT);
        // The joined string is a temporary that is gone after this statement. SQLITE_TRANSIENT
        // makes SQLite copy it, so the value is still there when the row is inserted.
        sqlite3_bind_text(track, 2, ("Artist " + juce::String(i % 500)).toRawUTF8(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(track, 3, location.toRawUTF8(), -1, SQLITE_TRANSIENT);
        // Tempos run from 90.0 to 149.9 in steps of 0.1 and repeat after 600 tracks.
        sqlite3_bind_double(track, 4, 90.0 + (i % 600) / 10.0);
        sqlite3_bind_text(track, 5, content.toRawUTF8(), -1, SQLITE_TRANSIENT);
        sqlite3_step(track);
        // A statement must be reset before it can be bound and run again.
        sqlite3_reset(track);
    }
    sqlite3_finalize(track);
    sqlite3_stmt* mix = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO mixes (name, date_created, times_played, structured_ct) VALUES (?, "
                       "'12 Mar 2008 14.30', 0, ?);",
                       -1, &mix, nullptr);
    for (int i = 0; i < mixCount; ++i)
    {
        const juce::String name = "Mix " + juce::String(i);
        const juce::String document = oldMixDocument(name, 600.0);
        sqlite3_bind_text(mix, 1, name.toRawUTF8(), -1, SQLITE_TRANSIENT);
        // Bound as a blob with its byte length, which leaves out the terminating zero. The length
        // is in bytes and not characters, as UTF-8 may use several for one.
        sqlite3_bind_blob(mix, 2, document.toRawUTF8(), int(document.getNumBytesAsUTF8()), SQLITE_TRANSIENT);
        sqlite3_step(mix);
        sqlite3_reset(mix);
    }
    // Both statements are finalised before the close, because SQLite does not close a connection
    // that still has open statements.
    sqlite3_finalize(mix);
    sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_UpgradeVersion666Library(benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("upgrade-bench-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
    // The analysis files go below the benchmark's own folder.
    setenv("XDG_DATA_HOME", folder.getChildFile("data").getFullPathName().toRawUTF8(), 1);
    const auto file = folder.getChildFile("music.db");
    // Registered before the loop, as it affects just the connections opened afterwards. The cast
    // fits the general function type that SQLite's interface takes.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&profileNewConnection));
    StepTimer timer;
    for (auto _ : state)
    {
        // Creating and filling the old library is left out of the time. The file is deleted first
        // so that the schema is built in an empty one.
        state.PauseTiming();
        file.deleteFile();
        makeOldSchema(file, 666);
        fillLibrary(file);
        state.ResumeTiming();
        MusicRepository::upgrade(timer, file.getFullPathName(), {}, false);
    }
    // The hook applies to the whole process, so it is withdrawn with the same function pointer
    // once the upgrade is done.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&profileNewConnection));
    for (const auto& [step, seconds] : timer.seconds)
        state.counters["step" + std::to_string(step)] = seconds;
    state.counters["vacuum"] = vacuumSeconds;
    folder.deleteRecursively();
}
// Real time includes waiting for the disk, which processor time would miss in work that writes
// this many files.
BENCHMARK(BM_UpgradeVersion666Library)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
