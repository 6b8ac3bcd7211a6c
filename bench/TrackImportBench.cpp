// Importing a folder of 1000 tagged files (MP3 with ID3v2, FLAC and Ogg Vorbis with comments) into
// an empty library, beside beets importing the same folder into its own library without
// autotagging, copying or writing ("beet import -A -C -W -q"). Both read every file's tags and
// store one row per file; "speedup_vs_beet" is beets' time over ours.
// Beside it, 500 of those files imported by importTrackFiles alone and through the library view's
// import thread (TrackImportManager: the file count first, progress tab and cancel checks).
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/tracks/TrackImportManager.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/import/TrackImport.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/support/RecordingProgressPool.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// Both the number of files made and the row count importFolder insists on after each run.
constexpr int fileCount = 1000;
// Must stay at or below fileCount, since the smaller folder is filled inside the loop that fills
// the larger one.
constexpr int smallRunCount = 500;

std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Three tagged files made by the real tools, copied under 1000 names; made once, removed at exit.
struct BenchFolder
{
    // Declared first because the constructor builds the other two paths from it, and members are
    // initialised in declaration order.
    juce::TemporaryFile root;
    juce::File music;
    juce::File firstFiveHundred;

    BenchFolder()
        : music(root.getFile().getChildFile("music")), firstFiveHundred(root.getFile().getChildFile("music500"))
    {
        music.createDirectory();
        firstFiveHundred.createDirectory();
        const juce::File wave = root.getFile().getChildFile("source.wav");
        const juce::File mp3 = root.getFile().getChildFile("source.mp3");
        const juce::File flac = root.getFile().getChildFile("source.flac");
        const juce::File ogg = root.getFile().getChildFile("source.ogg");
        // The options id3v2 takes. The flac and oggenc calls below spell out their own, shorter
        // set of tags.
        const std::vector<std::string> tags{"-t", "Title", "-a", "Artist", "-A", "Album", "-y", "2008", "-T", "3/12", "-g", "17"};
        std::vector<std::string> id3Arguments = tags;
        // The file to tag goes last, after the options.
        id3Arguments.push_back(pathOf(mp3));
        // The order matters: sox writes the wave that the three encoders read, and lame must have
        // written the MP3 before id3v2 can tag it. The && chain stops at the first tool that
        // fails.
        const bool made =
            runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", pathOf(wave), "synth", "5", "pinknoise"}) &&
            runToolQuietly("lame", {"--quiet", pathOf(wave), pathOf(mp3)}) && runToolQuietly("id3v2", id3Arguments) &&
            runToolQuietly("flac", {"--silent", "-f", "-o", pathOf(flac), "-T", "TITLE=Title", "-T", "ARTIST=Artist",
                                    "-T", "TRACKNUMBER=3/12", pathOf(wave)}) &&
            runToolQuietly("oggenc", {"-Q", "-t", "Title", "-a", "Artist", "-N", "3", "-o", pathOf(ogg), pathOf(wave)});
        // Without all three sources the folders would hold fewer files and the rates would mean
        // nothing.
        if (!made)
            std::abort();
        const juce::File sources[] = {mp3, flac, ogg};
        for (int n = 0; n < fileCount; ++n)
        {
            // Takes the formats in turn: track0 is MP3, track1 FLAC, track2 Ogg, track3 MP3 again.
            // That gives 334, 333 and 333 files in the full folder and 167, 167 and 166 in the
            // small one.
            const juce::File& source = sources[n % 3];
            const juce::String name = "track" + juce::String(n) + source.getFileExtension();
            source.copyFileTo(music.getChildFile(name));
            if (n < smallRunCount)
                source.copyFileTo(firstFiveHundred.getChildFile(name));
        }
    }
    // Takes the benchmark libraries along too, as they are created under the same root.
    ~BenchFolder() { root.getFile().deleteRecursively(); }

    static const BenchFolder& get()
    {
        // Built by the first benchmark that asks, before its timed loop starts, and shared by the
        // later ones.
        static const BenchFolder folder;
        return folder;
    }
};

// The smallest partner importTrackFiles can work with: it supplies the tag names, ignores the
// progress calls and gives no disc id. One object fills both interface parameters.
class BenchImporter : public tl::IImport, public tl::DiscIdInterface
{
public:
    const tl::TagNameMap& getTagNameMap() override { return *names; }
    void fileBegun(const juce::String&, int, int) override {}
    void fileScanned(const juce::String&, int, int) override {}
    // Clears the id and leaves the location as the caller passed it.
    void getDiscIdAndLocation(juce::String& discId, const juce::String&, juce::String&) override { discId = {}; }

private:
    std::unique_ptr<tl::TagNameMap> names = tl::TagInserter::createTagNameMap();
};

// Wall time of one beets import, from process start to exit. Its folder is emptied first, outside
// the measured time, so that beets starts without a library.
double beetSeconds(const BenchFolder& folder)
{
    const juce::File beets = folder.root.getFile().getChildFile("beets");
    beets.deleteRecursively();
    beets.createDirectory();
    const auto start = std::chrono::steady_clock::now();
    if (!runToolQuietly("env", {"BEETSDIR=" + pathOf(beets), "beet", "-l", pathOf(beets.getChildFile("library.db")),
                                "import", "-A", "-C", "-W", "-q", pathOf(folder.music)}))
        std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Averages our import over the iterations, then runs beets once on the same folder for the
// comparison.
void importFolder(benchmark::State& state)
{
    const BenchFolder& folder = BenchFolder::get();
    BenchImporter importer;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const juce::File library = folder.root.getFile().getChildFile("library/music.db");
        // Each iteration starts without a library. The deletion comes before the clock is read, so
        // it counts in the time the benchmark prints but not in files_per_s.
        library.getParentDirectory().deleteRecursively();
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner scope closes the repository before the clock is read again, so the cost of
            // closing is part of our time.
            MusicRepository repository(library.getFullPathName(), MusicRepository::libraryFlags, 2000, "Bench");
            importTrackFiles(repository, importer, importer, {folder.music.getFullPathName()}, true);
            // A skipped or doubled file would make the rate wrong, so the run stops instead.
            if (repository.getTrackCount() != fileCount)
                std::abort();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ours = seconds / double(state.iterations());
    const double theirs = beetSeconds(folder);
    state.counters["files_per_s"] = fileCount / ours;
    state.counters["beet_files_per_s"] = fileCount / theirs;
    // With 2 s for ours and 10 s for beets, the counters read 500 and 100 files per second and a
    // speedup of 5.
    state.counters["speedup_vs_beet"] = theirs / ours;
}

// Times import(repository) into an empty library over the 500-file folder; reports files per second.
template <typename Import>
void timeSmallRuns(benchmark::State& state, Import import)
{
    // Fetched before the loop, so making the files is not timed.
    const BenchFolder& folder = BenchFolder::get();
    const juce::File library = folder.root.getFile().getChildFile("library/music.db");
    double seconds = 0.0;
    for (auto _ : state)
    {
        library.getParentDirectory().deleteRecursively();
        const auto start = std::chrono::steady_clock::now();
        {
            MusicRepository repository(library.getFullPathName(), MusicRepository::libraryFlags, 2000, "Bench");
            import(repository, folder.firstFiveHundred.getFullPathName());
            // The import must have finished by the time it returns, as the rows are counted at
            // once.
            if (repository.getTrackCount() != smallRunCount)
                std::abort();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Five runs taking 2.5 s together are 0.5 s each, which reports 1000 files per second.
    state.counters["files_per_s"] = smallRunCount / (seconds / double(state.iterations()));
}

void importFiveHundredAlone(benchmark::State& state)
{
    BenchImporter importer;
    timeSmallRuns(state, [&](MusicRepository& repository, const juce::String& folder) {
        importTrackFiles(repository, importer, importer, {folder}, true);
    });
}

void importFiveHundredThroughManager(benchmark::State& state)
{
    RecordingProgressPool panel;
    // Registered before any manager starts, and withdrawn below because the panel is a local that
    // dies with this function.
    VantrelleHolder::getInstance()->setProgressPoolComponent(&panel);
    timeSmallRuns(state, [](MusicRepository& repository, const juce::String& folder) {
        TrackImportManager manager(repository, DiscIdDictionary::getInstance(), [] {});
        manager.start({folder}, true);
        // Waits without a time limit: the rows are counted as soon as this lambda returns, and the
        // manager is destroyed there too.
        manager.waitForThreadToExit(-1);
    });
    VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
}
} // namespace

// Real time is used because the manager does its work on another thread, which the CPU time of the
// benchmark's own thread would miss.
BENCHMARK(importFiveHundredAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(importFiveHundredThroughManager)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(importFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
