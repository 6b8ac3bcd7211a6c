// Copying 200 analysed tracks of 5 MiB each (about 1 GB) from the computer library to a folder laid
// out as the device volume, in MB/s; beside it `cp -r` of the same files into another folder on the
// same disk, and the ratio of the two.
#include "bench/BenchDevice.h"
#include "bench/BenchFolder.h"
#include "bench/SecondsOf.h"
#include "exchange/helpers/TrackFiles.h"
#include "exchange/sync/TrackLibrarySyncer.h"
#include "exchange/trackops/TrackOperations.h"
#include "foundation/files/CacheFiles.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackFlags.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr int trackCount = 200;
constexpr int trackBytes = 5 * 1024 * 1024;

// A home of its own (the computer library lives below it) with trackCount files of random bytes in
// "music", each an analysed track of the computer library; the device an empty library in "device".
struct SyncSetup
{
    juce::File home = makeBenchFolder("library-sync");
    juce::File music = home.getChildFile("music");
    BenchDevice device{home.getChildFile("device").getFullPathName() + "/"};
    std::vector<juce::int64> trackIds;

    SyncSetup()
    {
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            unsetenv(variable);
        juce::LocalisedStrings::setCurrentMappings(
            new juce::LocalisedStrings("\"path_on_device\" = \"Music/\"\n\"before_url_device\" = \"/vrdb_tracks/\"\n", false));
        RepositoryHolder::setDeviceLocation(&device);
        auto& computer = *RepositoryHolder::getComputerRepository();
        juce::MemoryBlock bytes(trackBytes);
        juce::Random random(42);
        random.fillBitsRandomly(bytes.getData(), bytes.getSize());
        ScopedTransaction transaction(computer);
        for (int n = 0; n < trackCount; ++n)
        {
            static_cast<int*>(bytes.getData())[0] = n; // no two files alike
            const auto file = music.getChildFile(juce::String(n % 20)).getChildFile("track" + juce::String(n) + ".mp3");
            file.getParentDirectory().createDirectory();
            file.replaceWithData(bytes.getData(), bytes.getSize());
            tl::TrackMd track;
            track.title = "Track " + juce::String(n);
            track.location = file.getFullPathName();
            track.file_size = trackBytes;
            track.track_flags = trackflags::analysed;
            trackIds.push_back(computer.insertTrack(transaction, track));
            const juce::File cacheFile(getCacheFilePath(0, track.location, 0));
            cacheFile.getParentDirectory().createDirectory();
            cacheFile.replaceWithText("<TrackAnalysedData/>");
        }
        transaction.commit();
    }
    ~SyncSetup()
    {
        TrackLibrarySyncer::deleteInstance();
        TrackOperations::deleteInstance();
        RepositoryHolder::deleteInstance();
        home.deleteRecursively();
    }

    // An empty device library and track folder.
    void emptyDevice()
    {
        RepositoryHolder::closeDeviceRepository();
        juce::File(device.getDeviceFolderPath()).deleteRecursively();
        juce::File(device.getDeviceFolderPath()).createDirectory();
        DatabaseFile::open(RepositoryHolder::getDeviceMusicDbPath(), MusicRepository::libraryFlags).reset();
    }
};

void tracksToDevice(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    SyncSetup setup;
    auto& syncer = *TrackLibrarySyncer::getInstance();
    double seconds = 0.0, copySeconds = 0.0;
    const juce::File copies = setup.home.getChildFile("copies");
    for (auto _ : state)
    {
        state.PauseTiming();
        setup.emptyDevice();
        state.ResumeTiming();
        seconds += secondsOf([&] {
            if (!syncer.syncTracks(setup.trackIds))
                std::abort();
            while (syncer.isSyncing())
                juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        });
        state.PauseTiming();
        if (RepositoryHolder::getDeviceRepository()->getTrackCount() != trackCount)
            std::abort(); // not every track arrived
        copySeconds += secondsOf([&] {
            runTool("cp", {"-r", setup.music.getFullPathName().toStdString(), copies.getFullPathName().toStdString()});
        });
        copies.deleteRecursively();
        state.ResumeTiming();
    }
    const double megabytes = double(trackCount) * trackBytes / 1.0e6 * double(state.iterations());
    state.counters["MB_per_s"] = megabytes / seconds;
    state.counters["cp_MB_per_s"] = megabytes / copySeconds;
    state.counters["sync_over_cp"] = copySeconds / seconds;
}
} // namespace

BENCHMARK(tracksToDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
