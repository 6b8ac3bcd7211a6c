#pragma once

#include <juce_events/juce_events.h>

#include <mutex>
#include <vector>

// Walks the device's track folder once on its own thread "DeviceUnreferencedFilesDeleter" and
// collects the audio files that no device track refers to (".str" sidecars are never collected);
// the message thread then queues their deletion on TrackOperations' pool, unless a synchronisation
// or a track deletion is pending by then.
class DeviceUnreferencedFilesDeleter : public juce::Thread, private juce::AsyncUpdater, public juce::DeletedAtShutdown
{
public:
    // Starts a scan at the lowest share unless one runs or its result still waits; true when started.
    bool startScan();
    // Asks a running scan to end, discarding what it collected, and waits up to 1000 ms for it.
    void stopScan();
    // True while a scan's result waits for the message thread.
    bool hasWaitingResult() const;

    ~DeviceUnreferencedFilesDeleter() override;
    JUCE_DECLARE_SINGLETON(DeviceUnreferencedFilesDeleter, false)

private:
    DeviceUnreferencedFilesDeleter();

    void run() override;
    void handleAsyncUpdate() override;
    // The scan: false when it was told to exit.
    bool collectUnreferencedFiles(std::vector<juce::File>& collected);
    void queueDeletion(const std::vector<juce::File>& files);

    mutable std::mutex resultLock;
    std::vector<juce::File> unreferencedFiles; // the last scan's result, until the message thread takes it
};
