// Library sorting and searching over 100,000 tracks: the program's ICU-collated title order and its
// substring search, each beside the same query run by the sqlite3 tool with SQLite's built-in NOCASE
// collation. The counter "vs_sqlite3" is the program's time divided by the tool's.
// Escaping is timed alone on titles of alternating apostrophes.
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/database/SqlText.h"
#include "musicdb/query/TrackQueryBuilder.h"
#include "musicdb/records/TrackColumns.h"

#include <benchmark/benchmark.h>
#include <boost/process.hpp>

#include <chrono>
#include <regex>

namespace
{
// Times the program's track queries against the sqlite3 command-line tool on the same database
// file. The library is generated on first use and shared by both query benchmarks. runProgramQuery
// takes the tool's best time first, then runs the program's query in the benchmark loop and
// reports the two as a ratio. The escaping benchmark needs no database and checks how its time
// grows with the title's length.
constexpr int trackCount = 100000;

// An empty list keeps the built queries the same on each machine, whatever discs are connected.
class NoVolumes : public IConnectedDiscIds
{
public:
    juce::StringArray getConnectedDiscIds() const override { return {}; }
};

juce::String generatedTitle(juce::Random& random)
{
    // Three of the ten are empty. The others put articles, punctuation and numbers in front, the
    // cases in which a title collation can differ from plain byte order.
    static const char* const prefixes[] = {"", "", "", "The ", "the ", "#", "...", "(", "10 ", "2 "};
    static const char* const words[] = {"Love", "night", "Dance", "zebra", "Élan", "fire", "Summer", "rain",
                                        "Dream", "city", "Light", "ocean", "Heart", "storm", "Gold", "echo"};
    juce::String title = prefixes[random.nextInt(10)];
    // Counts down to 0 from 0, 1 or 2, which gives one to three words. Each is followed by a
    // space, so a result may read "The Love night 417".
    for (int i = random.nextInt(3); i >= 0; --i)
        title << juce::String::fromUTF8(words[random.nextInt(16)]) << " ";
    return title + juce::String(random.nextInt(1000));
}

// One library file for the whole run, removed at exit.
struct GeneratedLibrary
{
    // The random name keeps runs at the same time apart. Members are initialised in the order they
    // are declared, so folder must stay before path, and path before database.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("musicdb-bench-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
    juce::String path = folder.getChildFile("music.db").getFullPathName();
    std::unique_ptr<MusicDatabase> database;

    GeneratedLibrary()
        : database(DatabaseFile::open(path, MusicDatabase::openForWriting | MusicDatabase::openCreate))
    {
        // A fixed seed gives the same tracks in each run, so results can be compared.
        juce::Random random(677);
        // One transaction covers all the inserts; committing each by itself would wait for the
        // disk 100,000 times. The commit also makes the rows visible to the sqlite3 tool, which
        // opens the file from another process.
        ScopedTransaction transaction(*database);
        for (int i = 0; i < trackCount; ++i)
        {
            tl::TrackMd track;
            track.title = generatedTitle(random);
            track.artist = generatedTitle(random);
            track.album = generatedTitle(random);
            track.genre = i % 2 ? "House" : "Techno";
            track.location = "/music/" + juce::String(i) + ".mp3";
            database->insertTrack(transaction, track, -1);
        }
        transaction.commit();
    }

    ~GeneratedLibrary()
    {
        // The connection is closed before its file is deleted.
        database.reset();
        folder.deleteRecursively();
    }

    static GeneratedLibrary& get()
    {
        static GeneratedLibrary library;
        return library;
    }
};

// Called once for each result row, with the counter passed through the untyped pointer. Returning
// 0 asks for the next row; another value would stop the query.
int countRow(void* rows, int, char**, char**)
{
    ++*static_cast<juce::int64*>(rows);
    return 0;
}

// Seconds the sqlite3 tool reports for one run of the query, its rows written to /dev/null.
double sqliteToolSeconds(const juce::String& sql)
{
    namespace bp = boost::process;
    bp::opstream input;
    bp::ipstream output;
    bp::child tool(bp::search_path("sqlite3"), "-batch", GeneratedLibrary::get().path.toStdString(),
                   bp::std_in < input, bp::std_out > output, bp::std_err > bp::null);
    // The timer prints a line after the query, while .once sends just the query's rows to
    // /dev/null, so the output stays small and the cost of showing rows is left out. The query
    // must end in a semicolon to be run.
    input << ".timer on\n.once /dev/null\n" << sql.toStdString() << "\n";
    input.flush();
    // End of input makes the tool exit. With the pipe left open it would wait for more commands,
    // and the read below would never reach its end.
    input.pipe().close();
    // Output is read to its end before waiting for the process, so the tool cannot stall on a full
    // pipe.
    std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    tool.wait();
    std::smatch match;
    static const std::regex runTime("Run Time: real ([0-9.]+)");
    // "Run Time: real 0.051" yields 0.051. Without such a line the result is 0.0, which
    // runProgramQuery turns into a ratio of 0.
    return std::regex_search(text, match, runTime) ? std::stod(match[1]) : 0.0;
}

// The shortest of five runs is the least disturbed by other work, and the earlier ones bring the
// file into the system's cache.
double bestToolSeconds(const juce::String& sql)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run)
        best = std::min(best, sqliteToolSeconds(sql));
    return best;
}

void runProgramQuery(benchmark::State& state, const juce::String& programSql, const juce::String& toolSql)
{
    // Fetched before anything is timed, because the first call generates the whole library.
    auto& library = GeneratedLibrary::get();
    const double toolSeconds = bestToolSeconds(toolSql);
    double programSeconds = 0.0;
    juce::int64 rows = 0;
    for (auto _ : state)
    {
        // Cleared on each pass, so the counter shows the rows of one query and not their sum.
        rows = 0;
        const auto start = std::chrono::steady_clock::now();
        // Opening the transaction is part of the measured time. It ends with the loop body, after
        // the clock has been read, so closing it is not.
        ScopedTransaction transaction(*library.database);
        library.database->exec(transaction, programSql, countRow, &rows);
        programSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["sqlite3_ms"] = toolSeconds * 1000.0;
    // The program's figure is a mean, the tool's a minimum. Ten passes in 3.0 s against a tool
    // time of 0.2 s give 0.3 / 0.2 = 1.5.
    state.counters["vs_sqlite3"] = toolSeconds > 0.0 ? programSeconds / state.iterations() / toolSeconds : 0.0;
}

void BM_SortedTitlesIcuVsNocase(benchmark::State& state)
{
    TrackQuery query;
    query.sortColumns = {TrackColumn::title};
    runProgramQuery(state, buildTrackQuery(query, NoVolumes()),
                    "SELECT tracks.track_id FROM tracks ORDER BY title COLLATE NOCASE ASC;");
}

void BM_SubstringSearchVsSqliteTool(benchmark::State& state)
{
    TrackQuery query;
    query.searchText = "storm";
    query.sortColumns = {TrackColumn::title};
    TrackQuery toolQuery;
    toolQuery.searchText = "storm";
    // The tool's query comes from the same builder, so both sides search by the same condition. It
    // sets no sort columns; its final semicolon is cut off and an order by NOCASE is added, since
    // the sqlite3 tool does not know the program's own collation.
    const juce::String toolSql = buildTrackQuery(toolQuery, NoVolumes()).upToLastOccurrenceOf(";", false, false)
                                 + " ORDER BY title COLLATE NOCASE ASC;";
    runProgramQuery(state, buildTrackQuery(query, NoVolumes()), toolSql);
}

// Escaping a title with an apostrophe every second character; time per byte must not grow with size.
void BM_EscapeTitleOfAlternatingApostrophes(benchmark::State& state)
{
    // Two characters per repetition, so an argument of 65,536 repeats the pair 32,768 times.
    const auto title = juce::String::repeatedString("a'", int(state.range(0) / 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(escapeSql(title));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(juce::int64(state.iterations()) * state.range(0));
}
} // namespace

// The sizes span a factor of 16, and the library fits the times to a straight line. A large fit
// error would show that the time does not grow in proportion to the length.
BENCHMARK(BM_EscapeTitleOfAlternatingApostrophes)->Arg(64 << 10)->Arg(128 << 10)->Arg(1 << 20)->Complexity(benchmark::oN);
BENCHMARK(BM_SortedTitlesIcuVsNocase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstringSearchVsSqliteTool)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
