#pragma once

#include "foundation/pool/WorkerPool.h"
#include "mixmodel/clip/AudioClip.h"

#include <juce_events/juce_events.h>

#include <vector>

class MusicRepository;

// Removes the files of deleted tracks in the background, on a pool of two threads at the lowest
// share: for a computer track only the program's two cache files of it, for a device track the audio
// copy and its ".str" sidecar, and the folders that became empty. The same pool runs the clean-up of
// device files that no device track refers to (DeviceUnreferencedFilesDeleter); that work gives way
// to a library synchronisation and to every deletion of device tracks. Message thread, except clampSpeeds.
class TrackOperations : public juce::DeletedAtShutdown
{
public:
    // True when the pool holds a job that is not clean-up work.
    bool hasPendingJobs();
    // Removes the tracks' rows at once (with all, the ids are the whole library) and queues their files
    // for deletion first. Device files outside the device's track folder are never touched. Repository
    // failures reach the caller after the job has been queued.
    void deleteTracks(MusicRepository& repository, const std::vector<juce::int64>& trackIds, bool all);
    // Starts the scan of the device's track folder unless a synchronisation or a job runs, or a scan
    // runs or its result waits; true when nothing was started.
    bool startDeviceUnreferencedFilesCleanup();
    // Stops the clean-up (the scan and its jobs) and waits for a file job that is running.
    void stopDeviceFileJobs();
    // Hands a job to the pool, which deletes it when it is done.
    void addJob(juce::ThreadPoolJob* job);

    // Clamps every entry's speed into [0, 2].
    static void clampSpeeds(AudioClip::SpeedMap& entries);

    ~TrackOperations() override;
    JUCE_DECLARE_SINGLETON(TrackOperations, false)

private:
    TrackOperations();

    workers::WorkerPool pool;
    // Set while whatever the pool holds is clean-up work, which may be interrupted; cleared by a
    // deletion of device tracks.
    bool cleanupActive = false;
};
