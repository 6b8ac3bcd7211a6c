// Tags-only opens over a folder of 1000 tagged files, as the importer makes them, in files per
// second; ffprobe reads the same folder once for comparison (reported as its own files per second).
#include "audioengine/plugin_host/AudioPluginManager.h"
#include "audioengine/plugin_host/SeekableJuceInputStream.h"
#include "foundation/osal/ProcessLauncher.h"
#include "plugins/common/ContainerHandle.h"
#include "plugins/common/ITag.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace
{
constexpr int fileCount = 1000;

// Counts the tags reported through either callback and ignores their values, so storing them adds
// nothing to the time.
class CountingSink : public quellor::ITag
{
public:
    void setTagByName(const char*, int, int, const void*, int) override { ++tags; }
    void setTag(std::uint32_t, int, const void*, int) override { ++tags; }
    long tags = 0;
};

bool run(const std::vector<std::string>& arguments)
{
    return osal::runProgram(arguments) == 0;
}

// One MP3 encoded once, copied 1000 times and tagged with a different title each.
const juce::Array<juce::File>& taggedFolder()
{
    // Built on the first call and then shared, so both benchmarks read the same files.
    static const juce::Array<juce::File> files = [] {
        // Picks a name not yet in use, so files left in the temp folder by another run are never
        // mixed in.
        const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                      .getNonexistentChildFile("vantrelle-tagscan", "");
        folder.createDirectory();
        const std::string wav = folder.getChildFile("tone.wav").getFullPathName().toStdString();
        const juce::File mp3 = folder.getChildFile("tone.mp3");
        run({"sox", "-n", "-r", "44100", "-c", "2", wav, "synth", "2", "sine", "440"});
        run({"lame", "--quiet", "-b", "128", wav, mp3.getFullPathName().toStdString()});
        juce::Array<juce::File> made;
        for (int i = 0; i < fileCount; ++i)
        {
            const juce::File copy = folder.getChildFile("track" + juce::String(i) + ".mp3");
            // id3v2 edits a file in place, so each track needs its own copy before it is tagged.
            mp3.copyFileTo(copy);
            // Track numbers cycle from 1 to 20: i = 19 gives 20 and i = 20 gives 1 again.
            run({"id3v2", "-t", "Title " + std::to_string(i), "-a", "Artist", "-A", "Album", "-T",
                 std::to_string(i % 20 + 1), copy.getFullPathName().toStdString()});
            // Only the tagged copies are listed; tone.wav and tone.mp3 lie in the same folder but
            // are not scanned.
            made.add(copy);
        }
        return made;
    }();
    return files;
}

void tagsOnlyOpen(benchmark::State& state)
{
    // Fetched before the loop, so encoding and tagging the files are not timed.
    const auto& files = taggedFolder();
    quellor::AudioPluginManager& host = quellor::AudioPluginManager::getInstance();
    CountingSink sink;
    for (auto _ : state)
        for (const juce::File& file : files)
        {
            // The reader holds a pointer to input, so input is declared first and destroyed last.
            // Each file gets a fresh handle.
            juce::FileInputStream input(file);
            quellor::SeekableJuceInputStream reader(&input, false);
            quellor::ContainerHandle handle;
            host.openContainer(&reader, &handle, &sink, true);
        }
    state.counters["files/s"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
    // The sink adds up over all iterations, hence the division by every open made: 40,000 tags in
    // 10 iterations would give 4.
    state.counters["tags/file"] = double(sink.tags) / (double(state.iterations()) * fileCount);
}
BENCHMARK(tagsOnlyOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// ffprobe started once per file, as a tool reading the same tags would be.
void ffprobeSameFolder(benchmark::State& state)
{
    const auto& files = taggedFolder();
    for (auto _ : state)
        for (const juce::File& file : files)
            run({"ffprobe", "-v", "error", "-o", "/dev/null", "-show_entries", "format_tags",
                 file.getFullPathName().toStdString()});
    state.counters["files/s"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
}
// ffprobe works in child processes, whose CPU time is not this thread's, so wall-clock time is
// needed. One iteration already starts 1000 processes.
BENCHMARK(ffprobeSameFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace

BENCHMARK_MAIN();
