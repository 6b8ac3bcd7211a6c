// Saving and loading a 200-clip mix through its blob form (measure, create the blob, save; open,
// load), beside gzip -6 and gunzip of the same mix's narrow XML text. The counters "vs_gzip" and
// "vs_gunzip" are the blob form's time divided by the tool's (the tool's time includes starting
// it), "size_vs_gzip" the blob's size divided by the gzip file's.
#include "BenchFolder.h"
#include "SecondsOf.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/ToolRunner.h"

#include "musicdb/repository/MusicRepository.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace
{
constexpr int clipCount = 200;

juce::File benchFolder()
{
    // The static makes every call return the same folder, so both benchmarks share the database
    // and the XML file in it.
    static const juce::File folder = makeBenchFolder("mix-document-bench");
    return folder;
}

// Clips of a minute, each overlapping the next by ten seconds under a transition.
std::unique_ptr<MixDocument> makeLongMix()
{
    auto document = std::make_unique<MixDocument>("Zembra;Editor;bench;0");
    document->setDocumentName("Two hundred clips");
    for (int clip = 0; clip < clipCount; ++clip)
    {
        // Positions count samples at 44.1 kHz. Clip 0 ends at 60 s (2,646,000) and clip 1 starts
        // at 50 s (2,205,000), so the transition from 50 s to 60 s covers exactly their overlap.
        // The first clip has no predecessor, which leaves 199 transitions.
        const double start = clip * 50.0 * 44100.0;
        addClip(*document, start, start + 60.0 * 44100.0);
        if (clip > 0)
            addTransition(*document, start, start + 10.0 * 44100.0);
    }
    return document;
}

struct ToolSeconds
{
    double gzip;
    double gunzip;
    juce::int64 gzipSize;
};

ToolSeconds gzipOfNarrowXml(MixDocument& document)
{
    const juce::File xml = benchFolder().getChildFile("mix.xml");
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so gzip
    // finds the whole text.
    std::ofstream(xml.getFullPathName().toStdString()) << narrowXmlOf(document);
    const std::string path = xml.getFullPathName().toStdString();
    ToolSeconds seconds{};
    // -k keeps the input for the next step, and -f overwrites what an earlier call left under the
    // same name.
    seconds.gzip = secondsOf([&] { runTool("gzip", {"-6", "-k", "-f", path}); });
    seconds.gzipSize = juce::File(xml.getFullPathName() + ".gz").getSize();
    seconds.gunzip = secondsOf([&] { runTool("gunzip", {"-k", "-f", path + ".gz"}); });
    return seconds;
}

// A repository with one mix to hold the blob. The repository is declared first because the
// initialiser of mixId inserts through it.
struct Library
{
    MusicRepository repository{benchFolder().getChildFile("music.db").getFullPathName(), MusicRepository::libraryFlags,
                               2000, "Bench"};
    juce::int64 mixId = [this] {
        tl::MixMd mix;
        mix.name = "Bench mix";
        return repository.insertMix(mix);
    }();
};

int saveIntoBlob(Library& library, MixDocument& document)
{
    MusicRepository::WriteLock writeLock(library.repository);
    ScopedTransaction transaction(library.repository);
    // The blob is created with a given size, so the document is measured first and must not change
    // until it is saved.
    const int size = document.measureBlobSize();
    auto blob = library.repository.createMixContentBlob(writeLock, transaction, library.mixId, size);
    document.saveToBlob(*blob);
    // The blob is let go before the commit, so that no handle to it is open when the transaction
    // ends.
    blob.reset();
    transaction.commit();
    return size;
}

void loadFromBlob(Library& library, MixDocument& document)
{
    MusicRepository::ReadLock readLock(library.repository);
    ScopedTransaction transaction(library.repository);
    // The opened blob is a temporary that lives until the load returns. Nothing is written, so the
    // transaction needs no commit.
    document.loadFromBlob(*library.repository.openMixContentBlob(readLock, transaction, library.mixId));
}

void BM_SaveTwoHundredClipMixToBlob(benchmark::State& state)
{
    Library library;
    const auto document = makeLongMix();
    int size = 0;
    double seconds = 0.0;
    // Every round writes to the same mix. The time covers measuring, the lock and the commit as
    // well as the saving itself.
    for (auto _ : state)
        seconds += secondsOf([&] { size = saveIntoBlob(library, *document); });
    const ToolSeconds tool = gzipOfNarrowXml(*document);
    state.counters["blob_bytes"] = size;
    state.counters["size_vs_gzip"] = double(size) / double(tool.gzipSize);
    // Mean time of a round over one gzip run: 0.05 s for 5 rounds is 0.01 s, and against 0.02 s
    // for gzip that gives 0.5.
    state.counters["vs_gzip"] = seconds / double(state.iterations()) / tool.gzip;
}
BENCHMARK(BM_SaveTwoHundredClipMixToBlob)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadTwoHundredClipMixFromBlob(benchmark::State& state)
{
    Library library;
    const auto written = makeLongMix();
    // Saved once before the timing starts, so that the rounds have a blob to load.
    saveIntoBlob(library, *written);
    double seconds = 0.0;
    for (auto _ : state)
    {
        // Each round loads into a new, empty document. Building and destroying it stay outside the
        // timed call.
        MixDocument document{juce::String()};
        seconds += secondsOf([&] { loadFromBlob(library, document); });
        // Uses a result of the load, so the compiler cannot treat it as unneeded.
        benchmark::DoNotOptimize(document.getTracks().getProcessCount());
    }
    state.counters["vs_gunzip"] = seconds / double(state.iterations()) / gzipOfNarrowXml(*written).gunzip;
}
BENCHMARK(BM_LoadTwoHundredClipMixFromBlob)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

BENCHMARK_MAIN();
