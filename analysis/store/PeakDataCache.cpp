/*
 * Finds or creates entries under one lock that is held through file loading as well, so two
 * threads cannot create the same entry twice, and a caller may have to wait for a load. Reloads
 * signal through the async updater, which merges triggers that arrive before delivery into one
 * signal.
 */
#include "analysis/store/PeakDataCache.h"

#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"

JUCE_IMPLEMENT_SINGLETON(PeakDataCache)

PeakDataCache::~PeakDataCache()
{
    // A queued update must not reach a destroyed object.
    cancelPendingUpdate();
    clearSingletonInstance();
}

PeakData* PeakDataCache::getPeakData(std::int64_t key, const juce::String& audioFilePath)
{
    const std::lock_guard<std::recursive_mutex> lock(cacheLock);
    if (auto found = entries.find(key); found != entries.end())
    {
        if (!found->second->isLoaded())
            found->second->load();
        return found->second.get();
    }
    auto entry = std::make_shared<PeakData>(getCacheFilePath(peakCacheFolder, audioFilePath, 0), audioFilePath);
    return entries.emplace(key, std::move(entry)).first->second.get();
}

void PeakDataCache::reloadPeakData(std::int64_t key)
{
    const std::lock_guard<std::recursive_mutex> lock(cacheLock);
    const auto found = entries.find(key);
    if (found == entries.end())
        return;
    found->second->load();
    triggerAsyncUpdate();
}

void PeakDataCache::handleAsyncUpdate()
{
    changeSignal.emit();
}
