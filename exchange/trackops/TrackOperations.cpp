/*
 * Turns track rows into lists of file paths, hands each list to one background job and then
 * removes the rows. The paths are collected first because they come from the rows themselves.
 * Computer and device tracks share this route and differ in how an entry is built and which job
 * class takes it. The cleanupActive flag ties deletion to the clean-up of unreferenced files: it
 * decides whether the pool's jobs count as pending and whether stopDeviceFileJobs interrupts them.
 */
#include "exchange/trackops/TrackOperations.h"

#include "exchange/helpers/TrackFiles.h"
#include "exchange/trackops/DeviceTrackFolder.h"
#include "exchange/trackops/DeviceUnreferencedFilesDeleter.h"
#include "exchange/trackops/FileDeleterThreadJob.h"
#include "exchange/trackops/LibrarySyncState.h"
#include "foundation/files/CacheFiles.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>

namespace
{
using namespace std::chrono_literals;

constexpr int poolThreads = 2;
constexpr auto poolIdleTimeout = 5000ms;
constexpr auto interruptTimeout = 1000ms;
constexpr auto runningJobTimeout = 1000000ms;
constexpr int analysisResultKind = 0, peakKind = 1;
constexpr float lowestClampedSpeed = 0.0f, highestClampedSpeed = 2.0f;

// Has a value for every track; the optional return type matches deviceEntry, so deleteTracks can
// pick either one through a single function pointer.
std::optional<FileDeleterEntry> computerEntry(const tl::TrackMd& track)
{
    return FileDeleterEntry{track.location, getCacheFilePath(analysisResultKind, track.location, 0),
                            getCacheFilePath(peakKind, track.location, 0)};
}

std::optional<FileDeleterEntry> deviceEntry(const tl::TrackMd& track)
{
    // With no result here the track gets no entry, so no file of it is queued, yet deleteTracks
    // still removes its row.
    const auto file = fileInsideDeviceTrackFolder(getDeviceTrackFile(track.location));
    if (!file)
        return std::nullopt;
    return FileDeleterEntry{*file, getStructuredContentSidecar(*file), {}};
}
} // namespace

JUCE_IMPLEMENT_SINGLETON(TrackOperations)

TrackOperations::TrackOperations() : pool(poolThreads, poolIdleTimeout, workers::WorkerPool::ThreadShare::lowest) {}

TrackOperations::~TrackOperations()
{
    clearSingletonInstance();
}

bool TrackOperations::hasPendingJobs()
{
    return pool.getNumJobs() > 0 && !cleanupActive;
}

void TrackOperations::deleteTracks(MusicRepository& repository, const std::vector<juce::int64>& trackIds, bool all)
{
    const bool computer = &repository == RepositoryHolder::getComputerRepository();
    if (!computer)
    {
        // Comes before the write lock below, so this method does not hold that lock while it waits
        // for a running job.
        stopDeviceFileJobs();
        cleanupActive = false;
    }
    const auto entryOf = computer ? computerEntry : deviceEntry;
    std::vector<FileDeleterEntry> entries;
    const MusicRepository::WriteLock lock(repository);
    for (const auto id : trackIds)
        if (const auto track = repository.getTrack(lock, id, false))
            if (auto entry = entryOf(*track))
                entries.push_back(std::move(*entry));
    if (computer)
        addJob(new ComputerFileDeleterThreadJob(std::move(entries), true));
    else
        addJob(new DeviceFileDeleterThreadJob(std::move(entries), true));
    if (all)
    {
        // In this branch the ids served only to collect the paths; the rows go in one call.
        repository.removeAllTracks(lock);
        return;
    }
    for (const auto id : trackIds)
        repository.deleteTrack(lock, id);
}

bool TrackOperations::startDeviceUnreferencedFilesCleanup()
{
    if (isLibrarySyncing() || pool.getNumJobs() > 0)
        return true;
    cleanupActive = true;
    return !DeviceUnreferencedFilesDeleter::getInstance()->startScan();
}

void TrackOperations::stopDeviceFileJobs()
{
    // Without the flag nothing is interrupted: a deletion already under way is only waited for.
    if (cleanupActive)
    {
        DeviceUnreferencedFilesDeleter::getInstance()->stopScan();
        pool.removeAllJobs(true, interruptTimeout);
    }
    pool.waitForFirstJobToFinish(runningJobTimeout);
}

void TrackOperations::addJob(juce::ThreadPoolJob* job)
{
    pool.addJob(job, true);
}

void TrackOperations::clampSpeeds(AudioClip::SpeedMap& entries)
{
    // For example, 2.5 becomes 2 and -0.3 becomes 0; 1.25 stays as it is.
    for (auto& entry : entries)
        entry.speed = std::clamp(entry.speed, lowestClampedSpeed, highestClampedSpeed);
}
