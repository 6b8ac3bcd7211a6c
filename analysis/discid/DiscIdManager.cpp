/*
 * Passes volume changes to the dictionary and, when the dictionary reports that something changed,
 * triggers the async update whose handler emits the signal to the listeners.
 */
#include "analysis/discid/DiscIdManager.h"

#include "analysis/discid/DiscIdInitializerJob.h"
#include "foundation/pool/WorkerPool.h"
#include "musicdb/discid/DiscIdDictionary.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<DiscIdManager*> instance{nullptr};
std::mutex instanceLock;
} // namespace

DiscIdManager::DiscIdManager(DiscIdDictionary& discIdDictionary) : dictionary(discIdDictionary)
{
}

DiscIdManager::~DiscIdManager()
{
    DiscIdManager* self = this;
    // The exchange succeeds only for the manager that instance points to; one built separately
    // over its own dictionary leaves the pointer alone.
    instance.compare_exchange_strong(self, nullptr);
}

DiscIdManager* DiscIdManager::getInstance()
{
    if (auto* manager = instance.load())
        return manager;
    std::lock_guard guard(instanceLock);
    // Asked again under the lock: two threads may both have seen null above, and the second must
    // take the first one's manager instead of making another.
    if (instance.load() == nullptr)
        instance = new DiscIdManager(DiscIdDictionary::getInstance());
    return instance.load();
}

lite::signals::Connection DiscIdManager::addListener(boost::function<void()> slot)
{
    return changed.connect(std::move(slot));
}

void DiscIdManager::volumeMounted(const juce::StringArray& roots)
{
    if (dictionary.addVolumes(roots))
        triggerAsyncUpdate();
}

void DiscIdManager::volumeUnmounted(const juce::StringArray& roots)
{
    if (dictionary.removeVolumes(roots))
        triggerAsyncUpdate();
}

void DiscIdManager::handleAsyncUpdate()
{
    changed.emit();
}

void startDiscIdManager()
{
    startDiscIdManager(*DiscIdManager::getInstance(), getWorkerThreadPool());
}

void startDiscIdManager(DiscIdManager& manager, workers::WorkerPool& pool)
{
    // Listening starts before the job's constructor collects the roots, so a volume mounted
    // between the two steps is still reported.
    volumes::FileSystemVolumeChangeListener::addListener(&manager);
    pool.addJob(new DiscIdInitializerJob(manager), true);
}
