// The scan for device files that no track refers to, over a device track folder of 10,000 files of
// which the device library refers to 9,000, in files per second; beside it `find TRACKFOLDER -type f`
// with its lines counted (as `| wc -l` would), on the same tree, and the ratio of the two.
#include "bench/BenchDevice.h"
#include "bench/BenchFolder.h"
#include "exchange/helpers/TrackFiles.h"
#include "exchange/trackops/DeviceUnreferencedFilesDeleter.h"
#include "exchange/trackops/LibrarySyncState.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
constexpr int fileCount = 10000, referencedCount = 9000, folderCount = 100;

// A device volume whose track folder holds fileCount empty audio files in folderCount folders; the
// device library refers to the first referencedCount of them.
struct DeviceTree
{
    juce::File root = makeBenchFolder("device-cleanup");
    BenchDevice device{root.getChildFile(".Vantrelle").getFullPathName() + "/"};

    DeviceTree()
    {
        juce::LocalisedStrings::setCurrentMappings(
            new juce::LocalisedStrings("\"path_on_device\" = \"Music/\"\n\"before_url_device\" = \"/vrdb_tracks/\"\n", false));
        RepositoryHolder::setDeviceLocation(&device);
        DatabaseFile::open(RepositoryHolder::getDeviceMusicDbPath(), MusicRepository::libraryFlags).reset();
        auto& library = *RepositoryHolder::getDeviceRepository();
        ScopedTransaction transaction(library);
        for (int i = 0; i < fileCount; ++i)
        {
            const juce::String relative = juce::String(i % folderCount) + "/track" + juce::String(i) + ".mp3";
            juce::File(getPathOnDevice() + relative).create();
            if (i >= referencedCount)
                continue;
            tl::TrackMd track;
            track.title = "Track " + juce::String(i);
            track.location = "/vrdb_tracks/" + relative;
            library.insertTrack(transaction, track);
        }
        transaction.commit();
        library.flush();
    }
    ~DeviceTree()
    {
        DeviceUnreferencedFilesDeleter::deleteInstance();
        RepositoryHolder::deleteInstance();
        root.deleteRecursively();
    }
};

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void unreferencedFilesScan(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    DeviceTree tree;
    // Every result is dropped on the message thread, so each round finds the same files again.
    setLibrarySyncingHook([] { return true; });
    auto& deleter = *DeviceUnreferencedFilesDeleter::getInstance();
    double seconds = 0.0;
    for (auto _ : state)
    {
        seconds += secondsOf([&] {
            deleter.startScan();
            deleter.waitForThreadToExit(-1);
        });
        if (!deleter.hasWaitingResult())
            std::abort(); // the scan found nothing: the tree is not what it should be
        while (deleter.hasWaitingResult())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    const double ours = fileCount * double(state.iterations()) / seconds;
    const std::string trackFolder = getPathOnDevice().toStdString();
    std::string listing;
    const double findSeconds = secondsOf([&] { listing = runTool("find", {trackFolder, "-type", "f"}); });
    const auto lines = std::count(listing.begin(), listing.end(), '\n');
    if (lines != fileCount)
        std::abort();
    const double find = fileCount / findSeconds;
    state.counters["files_per_s"] = ours;
    state.counters["find_files_per_s"] = find;
    state.counters["find_over_scan"] = find / ours;
    setLibrarySyncingHook(nullptr);
}
} // namespace

BENCHMARK(unreferencedFilesScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
