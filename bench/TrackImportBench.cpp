// Importing a folder of 1000 tagged files (MP3 with ID3v2, FLAC and Ogg Vorbis with comments) into
// an empty library, beside beets importing the same folder into its own library without
// autotagging, copying or writing ("beet import -A -C -W -q"). Both read every file's tags and
// store one row per file; "speedup_vs_beet" is beets' time over ours.
#include "musicdb/import/TrackImport.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr int fileCount = 1000;

std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Three tagged files made by the real tools, copied under 1000 names; made once, removed at exit.
struct BenchFolder
{
    juce::TemporaryFile root;
    juce::File music;

    BenchFolder() : music(root.getFile().getChildFile("music"))
    {
        music.createDirectory();
        const juce::File wave = root.getFile().getChildFile("source.wav");
        const juce::File mp3 = root.getFile().getChildFile("source.mp3");
        const juce::File flac = root.getFile().getChildFile("source.flac");
        const juce::File ogg = root.getFile().getChildFile("source.ogg");
        const std::vector<std::string> tags{"-t", "Title", "-a", "Artist", "-A", "Album", "-y", "2008", "-T", "3/12", "-g", "17"};
        std::vector<std::string> id3Arguments = tags;
        id3Arguments.push_back(pathOf(mp3));
        const bool made =
            runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", pathOf(wave), "synth", "5", "pinknoise"}) &&
            runToolQuietly("lame", {"--quiet", pathOf(wave), pathOf(mp3)}) && runToolQuietly("id3v2", id3Arguments) &&
            runToolQuietly("flac", {"--silent", "-f", "-o", pathOf(flac), "-T", "TITLE=Title", "-T", "ARTIST=Artist",
                                    "-T", "TRACKNUMBER=3/12", pathOf(wave)}) &&
            runToolQuietly("oggenc", {"-Q", "-t", "Title", "-a", "Artist", "-N", "3", "-o", pathOf(ogg), pathOf(wave)});
        if (!made)
            std::abort();
        const juce::File sources[] = {mp3, flac, ogg};
        for (int n = 0; n < fileCount; ++n)
        {
            const juce::File& source = sources[n % 3];
            source.copyFileTo(music.getChildFile("track" + juce::String(n) + source.getFileExtension()));
        }
    }
    ~BenchFolder() { root.getFile().deleteRecursively(); }

    static const BenchFolder& get()
    {
        static const BenchFolder folder;
        return folder;
    }
};

class BenchImporter : public tl::IImport, public tl::DiscIdInterface
{
public:
    const tl::TagNameMap& getTagNameMap() override { return *names; }
    void fileBegun(const juce::String&, int, int) override {}
    void fileScanned(const juce::String&, int, int) override {}
    void getDiscIdAndLocation(juce::String& discId, const juce::String&, juce::String&) override { discId = {}; }

private:
    std::unique_ptr<tl::TagNameMap> names = tl::TagInserter::createTagNameMap();
};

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

void importFolder(benchmark::State& state)
{
    const BenchFolder& folder = BenchFolder::get();
    BenchImporter importer;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const juce::File library = folder.root.getFile().getChildFile("library/music.db");
        library.getParentDirectory().deleteRecursively();
        const auto start = std::chrono::steady_clock::now();
        {
            MusicRepository repository(library.getFullPathName(), MusicRepository::libraryFlags, 2000, "Bench");
            importTrackFiles(repository, importer, importer, {folder.music.getFullPathName()}, true);
            if (repository.getTrackCount() != fileCount)
                std::abort();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ours = seconds / double(state.iterations());
    const double theirs = beetSeconds(folder);
    state.counters["files_per_s"] = fileCount / ours;
    state.counters["beet_files_per_s"] = fileCount / theirs;
    state.counters["speedup_vs_beet"] = theirs / ours;
}
} // namespace

BENCHMARK(importFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
