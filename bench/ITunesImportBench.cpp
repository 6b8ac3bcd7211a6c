// Reading an iTunes library of 100,000 tracks (and of 10,000, for the memory that grows with it)
// beside `xmllint --stream --noout` and python3's plistlib on the same file; and the run that finds
// nothing new in a library of 50,000 imported tracks. Memory is the heap in use at its highest
// during the reading, sampled every 1000 tracks; only the map from track number to persistent id
// may grow with the library.
#include "bench/BenchFolder.h"
#include "exchange/itunes/ITunesImportManager.h"
#include "exchange/itunes/ITunesLibraryReader.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <map>

namespace
{
std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Adding the id to a fixed base whose top digit is not zero gives a distinct text of 16 digits for
// each track: id 1 becomes 5EED000000000001, id 255 becomes 5EED0000000000FF.
juce::String persistentIdText(int id)
{
    return juce::String::toHexString(juce::int64(0x5EED000000000000LL) + id).toUpperCase();
}

// Written the way iTunes lays its file out, straight to disk; every track points at location.
juce::File writeLibrary(const juce::File& file, int tracks, const juce::String& location)
{
    juce::FileOutputStream out(file);
    // A juce::FileOutputStream opens an existing file at its end. Rewinding and truncating make a
    // second call replace the old content rather than append to it.
    out.setPosition(0);
    out.truncate();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "\t<key>Major Version</key><integer>1</integer>\n\t<key>Tracks</key>\n\t<dict>\n";
    // Names repeat on purpose-sized cycles: artist numbers run from 0 to 996, so tracks 1 and 998
    // share "Artist 1", and track 12 carries the track number 0. Only the ids, the song names and
    // the persistent ids are unique.
    for (int id = 1; id <= tracks; ++id)
        out << "\t\t<key>" << id << "</key>\n\t\t<dict>\n\t\t\t<key>Track ID</key><integer>" << id
            << "</integer>\n\t\t\t<key>Name</key><string>Song number " << id << " (Extended Mix)</string>\n"
            << "\t\t\t<key>Artist</key><string>Artist " << id % 997 << "</string>\n"
            << "\t\t\t<key>Album</key><string>Album " << id % 101 << "</string>\n"
            << "\t\t\t<key>Genre</key><string>House</string>\n\t\t\t<key>Kind</key><string>WAV audio file</string>\n"
            << "\t\t\t<key>Size</key><integer>8822</integer>\n\t\t\t<key>Total Time</key><integer>245000</integer>\n"
            << "\t\t\t<key>Track Number</key><integer>" << id % 12 << "</integer>\n"
            << "\t\t\t<key>Year</key><integer>2008</integer>\n\t\t\t<key>Date Added</key><date>2008-03-12T14:30:00Z</date>\n"
            << "\t\t\t<key>Bit Rate</key><integer>1411</integer>\n\t\t\t<key>Sample Rate</key><integer>44100</integer>\n"
            << "\t\t\t<key>Rating</key><integer>60</integer>\n"
            << "\t\t\t<key>Persistent ID</key><string>" << persistentIdText(id) << "</string>\n"
            << "\t\t\t<key>Location</key><string>" << location << "</string>\n\t\t</dict>\n";
    out << "\t</dict>\n\t<key>Playlists</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>Name</key><string>Library</string>\n"
        << "\t\t\t<key>Master</key><true/>\n\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n";
    // The master playlist lists the same ids as the track dictionary above, so its length grows
    // with the library too.
    for (int id = 1; id <= tracks; ++id)
        out << "\t\t\t\t<dict><key>Track ID</key><integer>" << id << "</integer></dict>\n";
    out << "\t\t\t</array>\n\t\t</dict>\n\t</array>\n</dict>\n</plist>\n";
    out.flush();
    return file;
}

// glibc's count of the bytes held in allocated heap blocks. Blocks that malloc maps separately are
// counted in another field and do not appear here.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Counts tracks and samples the heap.
class CountingCallback : public tl::IExternalMusicDBImportCallback
{
public:
    // baseline is the heap in use just before the import. Peaks are measured above it, which
    // leaves out what the process already held.
    explicit CountingCallback(std::size_t baseline) : baseline(baseline) {}
    bool importTrack(const juce::String&, juce::int64, const tl::TrackMd&, std::uint32_t, std::uint32_t,
                     std::uint64_t) override
    {
        // The smaller of baseline and the current figure is subtracted because the values are
        // unsigned. With a baseline of 500, a heap of 800 gives 300, while a heap of 300 gives 300
        // - 300 = 0 instead of wrapping round to a huge number.
        if (++tracks % 1000 == 0)
            peak = std::max(peak, heapInUse() - std::min(baseline, heapInUse()));
        return true;
    }
    bool importPlaylist(const juce::String&, const juce::String&, juce::int64, bool,
                        const std::vector<juce::int64>& items) override
    {
        // One more sample for each playlist, taken while items is still alive, so the list of ids
        // counts towards the peak whatever the track count is.
        peak = std::max(peak, heapInUse() - std::min(baseline, heapInUse()));
        return true;
    }

    const std::size_t baseline;
    int tracks = 0;
    std::size_t peak = 0;
};

// The steady clock does not jump when the system time is set, so a difference of two readings is a
// true duration.
double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps one generated file for each track count. A file is written at the first request and reused
// afterwards, and the folder goes when the object is destroyed.
struct Libraries
{
    juce::File folder = makeBenchFolder("itunes-bench");
    std::map<int, juce::File> files;

    const juce::File& get(int tracks)
    {
        // operator[] adds an empty juce::File for a count not asked for before. The comparison
        // below recognises that entry and fills it through the reference, so the map holds the
        // written file from then on.
        auto& file = files[tracks];
        if (file == juce::File())
            file = writeLibrary(folder.getChildFile("library" + juce::String(tracks) + ".xml"), tracks,
                                "file://localhost/Users/someone/Music/iTunes/Song.mp3");
        return file;
    }
    ~Libraries() { folder.deleteRecursively(); }
};

Libraries& libraries()
{
    // Built at the first call, so a run that skips readLibrary writes no library folder, and
    // destroyed at program exit.
    static Libraries all;
    return all;
}

// Carries the peak of one readLibrary run to a later one, as each run has a state of its own.
std::map<int, double> peakKilobytes;

void readLibrary(benchmark::State& state)
{
    const int tracks = static_cast<int>(state.range(0));
    // Fetched before the loop, so writing the file counts neither as reading time nor as heap
    // growth.
    const juce::File& file = libraries().get(tracks);
    std::size_t peak = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        CountingCallback callback(heapInUse());
        seconds += secondsOf([&] { importITunesLibrary(file, callback); });
        // A reading that stops early would look fast, so a wrong count ends the benchmark instead
        // of being reported.
        if (callback.tracks != tracks)
            std::abort();
        peak = std::max(peak, callback.peak);
    }
    const double megabytes = double(file.getSize()) / 1e6;
    // seconds is the sum over all iterations, so the size is multiplied by their number: 50 MB
    // read 3 times in 1.5 s gives 100 MB/s.
    const double ours = megabytes * double(state.iterations()) / seconds;
    state.counters["file_MB"] = megabytes;
    state.counters["MB_per_s"] = ours;
    state.counters["peak_heap_kB"] = double(peak) / 1024.0;
    peakKilobytes[tracks] = double(peak) / 1024.0;
    // The outside tools are run for the large library alone. Smaller runs end here, with their
    // peak already stored.
    if (tracks < 100000)
        return;
    // The ratio is left out when a filter skipped the run of 10,000. The floor of 1 kB keeps a
    // peak of zero from becoming the divisor.
    if (peakKilobytes.count(10000) != 0)
        state.counters["peak_ratio_vs_10k"] = peakKilobytes[tracks] / std::max(peakKilobytes[10000], 1.0);
    // Each tool runs once, and its time includes starting the process. A speedup above 1 means the
    // importer read faster.
    const double xmllint = secondsOf([&] { runTool("xmllint", {"--stream", "--noout", pathOf(file)}); });
    const double plistlib = secondsOf([&] {
        runTool("python3", {"-c", "import plistlib,sys; plistlib.load(open(sys.argv[1],'rb'))", pathOf(file)});
    });
    state.counters["xmllint_MB_per_s"] = megabytes / xmllint;
    state.counters["plistlib_MB_per_s"] = megabytes / plistlib;
    state.counters["speedup_vs_xmllint"] = ours / (megabytes / xmllint);
    state.counters["speedup_vs_plistlib"] = ours / (megabytes / plistlib);
}

// 50,000 tracks already imported and mapped with their checksums: the run finds the library file,
// reads it once and ends without a question or a write.
void secondRunWithoutChanges(benchmark::State& state)
{
    constexpr int tracks = 50000;
    const juce::File home = makeBenchFolder("itunes-home");
    // HOME must change before the music directory is looked up, so that the lookup lands in the
    // bench folder and not in the real user's home.
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    const juce::File music = juce::File::getSpecialLocation(juce::File::userMusicDirectory);
    music.createDirectory();
    const juce::File song = music.getChildFile("song.wav");
    runTool("sox", {"-n", "-r", "44100", "-c", "1", pathOf(song), "synth", "0.1", "sine", "440"});
    // decideAndImport takes no path, which is why the library is written into this home's music
    // folder. All tracks share the one real song file.
    const juce::File file = writeLibrary(music.getChildFile("iTunes Music Library.xml"), tracks,
                                         "file://localhost" + song.getFullPathName());
    {
        // The enclosing block ends the repository's life before the home folder that holds its
        // database is deleted.
        MusicRepository repository(home.getChildFile("music.db").getFullPathName(), MusicRepository::libraryFlags, 2000, "Bench");
        // Plays the part of the first import: it stores each track with the two checksums the
        // reader delivers, so the later run has equal values to compare.
        struct Mapper : tl::IExternalMusicDBImportCallback
        {
            // The member order matters. The reference must be bound before the lock and the
            // transaction use it, and destruction in reverse ends the transaction before the lock
            // is released.
            MusicRepository& repository;
            MusicRepository::WriteLock lock{repository};
            ScopedTransaction transaction{repository};
            explicit Mapper(MusicRepository& repository) : repository(repository) {}
            bool importTrack(const juce::String& source, juce::int64 id, const tl::TrackMd& track, std::uint32_t tags,
                             std::uint32_t location, std::uint64_t) override
            {
                const juce::int64 trackId = repository.insertTrack(transaction, track);
                repository.storeTrackMapping(lock, transaction, source, id, trackId, tags, location);
                return true;
            }
            bool importPlaylist(const juce::String&, const juce::String&, juce::int64, bool,
                                const std::vector<juce::int64>&) override
            {
                return true;
            }
        };
        {
            // The mapper lives in a block of its own so that its write lock is gone before the
            // manager starts work on the same repository.
            Mapper mapper(repository);
            importITunesLibrary(file, mapper);
            mapper.transaction.commit();
        }
        // Set before the manager exists and cleared before the repository is destroyed, so the
        // current repository is never a dangling pointer.
        MusicRepository::setCurrent(&repository);
        iTunesImportManager manager;
        double seconds = 0.0;
        for (auto _ : state)
            seconds += secondsOf([&] { manager.decideAndImport(); });
        MusicRepository::setCurrent(nullptr);
        // An unchanged track count shows that no round inserted tracks again, and a case count of
        // zero that none left a case behind.
        if (repository.getTrackCount() != tracks || repository.getCaseCount() != 0)
            std::abort();
        state.counters["seconds_per_run"] = seconds / double(state.iterations());
        state.counters["tracks_per_s"] = tracks * double(state.iterations()) / seconds;
    }
    home.deleteRecursively();
}
} // namespace

// The order of the arguments matters: 10,000 runs first, so its peak is there when the run of
// 100,000 computes the ratio.
BENCHMARK(readLibrary)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(secondRunWithoutChanges)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
