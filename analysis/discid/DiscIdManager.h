#pragma once

#include "foundation/signals/Signal.h"
#include "foundation/volumes/FileSystemVolumeChangeListener.h"

#include <juce_events/juce_events.h>

class DiscIdDictionary;

namespace workers
{
class WorkerPool;
}

// Keeps the disc-id dictionary in step with the mounted volumes: a start-up job registers every
// file-system root, and volume arrivals and removals are passed on as they come. Whenever the known
// volumes changed, the change signal is emitted on the message thread, once for any number of
// changes since the last emission.
//
//     startDiscIdManager();                                     // message thread, at start-up
//     auto token = DiscIdManager::getInstance()->addListener(refreshTrackList);
class DiscIdManager : public juce::DeletedAtShutdown,
                      public volumes::FileSystemVolumeChangeListener,
                      public juce::AsyncUpdater
{
public:
    // A manager over its own dictionary; the process has one over the process-wide dictionary.
    explicit DiscIdManager(DiscIdDictionary& dictionary);
    ~DiscIdManager() override;

    // Made on first use, destroyed at shutdown.
    static DiscIdManager* getInstance();

    lite::signals::Connection addListener(boost::function<void()> slot);
    DiscIdDictionary& getDictionary() { return dictionary; }

    void volumeMounted(const juce::StringArray& roots) override;
    void volumeUnmounted(const juce::StringArray& roots) override;
    void handleAsyncUpdate() override;

private:
    DiscIdDictionary& dictionary;
    lite::signals::Signal<void()> changed;
};

// Registers the manager as a volume-change listener and queues a DiscIdInitializerJob for it on the
// pool (message thread, once at start-up). The first form uses the process-wide manager and pool.
void startDiscIdManager();
void startDiscIdManager(DiscIdManager& manager, workers::WorkerPool& pool);
