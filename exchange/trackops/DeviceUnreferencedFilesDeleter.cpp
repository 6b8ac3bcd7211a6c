/*
 * Finds audio files on the device that its database does not mention and hands them to a pool job
 * for deletion. The scan thread collects them in a local list, swaps that into unreferencedFiles
 * under resultLock and triggers an async update. The message thread then takes the list out and,
 * if no other work on the tracks is pending, queues one job for the whole list. A new scan is
 * refused while the thread runs or a result waits, so one result cannot overwrite another.
 */
#include "exchange/trackops/DeviceUnreferencedFilesDeleter.h"

#include "exchange/helpers/TrackFiles.h"
#include "exchange/trackops/DeviceTrackFolder.h"
#include "exchange/trackops/FileDeleterThreadJob.h"
#include "exchange/trackops/LibrarySyncState.h"
#include "exchange/trackops/TrackOperations.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/LowestThreadPriority.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
// The scan assumes that the device database stores its locations under this folder; some rows
// carry a doubled slash after it.
const juce::String trackLocationFolder = "/vrdb_tracks/";
const juce::String doubledSlashTrackLocationFolder = "/vrdb_tracks//";
constexpr int stopTimeoutMs = 1000;

bool isReferenced(MusicRepository& device, const juce::String& location)
{
    // The lock covers the lookups for a single file, so writers can get in between files during a
    // long scan.
    const MusicRepository::ReadLock lock(device);
    if (device.findTrackId(lock, {}, location) != -1)
        return true;
    // The second try covers the other spelling: "/vrdb_tracks/A/x.mp3" is also looked up as
    // "/vrdb_tracks//A/x.mp3".
    const auto doubled = location.replace(trackLocationFolder, doubledSlashTrackLocationFolder);
    return device.findTrackId(lock, {}, doubled) != -1;
}
} // namespace

JUCE_IMPLEMENT_SINGLETON(DeviceUnreferencedFilesDeleter)

DeviceUnreferencedFilesDeleter::DeviceUnreferencedFilesDeleter() : juce::Thread("DeviceUnreferencedFilesDeleter") {}

DeviceUnreferencedFilesDeleter::~DeviceUnreferencedFilesDeleter()
{
    // The thread is stopped before the update is cancelled, because a scan that is still running
    // could trigger another one.
    stopThread(stopTimeoutMs);
    cancelPendingUpdate();
    clearSingletonInstance();
}

bool DeviceUnreferencedFilesDeleter::startScan()
{
    if (isThreadRunning() || hasWaitingResult())
        return false;
    return startThread(juce::Thread::Priority::low);
}

void DeviceUnreferencedFilesDeleter::stopScan()
{
    signalThreadShouldExit();
    waitForThreadToExit(stopTimeoutMs);
}

bool DeviceUnreferencedFilesDeleter::hasWaitingResult() const
{
    const std::scoped_lock guard(resultLock);
    return !unreferencedFiles.empty();
}

void DeviceUnreferencedFilesDeleter::run()
{
    osal::lowerCurrentThreadToLowestPriority();
    std::vector<juce::File> collected;
    try
    {
        if (!collectUnreferencedFiles(collected))
            return;
    }
    catch (const std::exception& error)
    {
        // An exception keeps the files collected so far, since each was checked against the
        // database on its own. Only a request to exit drops the list.
        logWarning(juce::String("Device clean-up: the scan ended early: ") + error.what());
    }
    catch (...)
    {
        logWarning("Device clean-up: the scan ended early");
    }
    if (collected.empty())
        return;
    {
        const std::scoped_lock guard(resultLock);
        unreferencedFiles.swap(collected);
    }
    // Triggered after the swap, so that handleAsyncUpdate finds the result in place.
    triggerAsyncUpdate();
}

bool DeviceUnreferencedFilesDeleter::collectUnreferencedFiles(std::vector<juce::File>& collected)
{
    auto& device = *RepositoryHolder::getDeviceRepository();
    const juce::File trackFolder(getPathOnDevice());
    for (const auto& entry : juce::RangedDirectoryIterator(trackFolder, true, "*", juce::File::findFiles))
    {
        if (threadShouldExit())
            return false;
        const auto file = entry.getFile();
        // A sidecar is deleted together with its audio file, as the second path of the entry that
        // queueDeletion builds.
        if (file.hasFileExtension(".str"))
            continue;
        const auto location = trackLocationFolder + file.getRelativePathFrom(trackFolder).replaceCharacter('\\', '/');
        if (!isReferenced(device, location))
            collected.push_back(file);
    }
    return true;
}

void DeviceUnreferencedFilesDeleter::handleAsyncUpdate()
{
    std::vector<juce::File> files;
    {
        const std::scoped_lock guard(resultLock);
        // The list is taken out even if nothing gets queued below. That frees startScan to run
        // again, and the files stay on the device for a later scan to find.
        files.swap(unreferencedFiles);
    }
    try
    {
        if (!isLibrarySyncing() && !TrackOperations::getInstance()->hasPendingJobs())
            queueDeletion(files);
    }
    catch (const std::exception& error)
    {
        logWarning(juce::String("Device clean-up: the unreferenced files were not queued: ") + error.what());
    }
    catch (...)
    {
        logWarning("Device clean-up: the unreferenced files were not queued");
    }
}

void DeviceUnreferencedFilesDeleter::queueDeletion(const std::vector<juce::File>& files)
{
    std::vector<FileDeleterEntry> entries;
    for (const auto& file : files)
        if (const auto path = fileInsideDeviceTrackFolder(file.getFullPathName()))
            entries.push_back({*path, getStructuredContentSidecar(*path), {}});
    TrackOperations::getInstance()->addJob(new DeviceFileDeleterThreadJob(std::move(entries), true));
}
