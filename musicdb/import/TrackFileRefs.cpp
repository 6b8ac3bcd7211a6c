/*
 * Copies a few track fields from the current repository into plain values, which callers can go on
 * using after the read lock is released.
 */
#include "musicdb/import/TrackFileRefs.h"

#include "foundation/files/CacheFiles.h"
#include "musicdb/repository/MusicRepository.h"

#include <exception>

namespace
{
constexpr int analysisCacheKind = 0;
}

bool getTrackFileRef(juce::int64 trackId, TrackFileRef& ref)
{
    MusicRepository* repository = MusicRepository::getCurrent();
    if (repository == nullptr)
        return false;
    MusicRepository::ReadLock lock(*repository);
    const auto track = repository->getTrack(lock, trackId, false);
    if (track == nullptr)
        return false;
    ref.trackId = trackId;
    ref.globalId = track->global_id;
    ref.audioFile = track->location;
    // Derived from the location alone; nothing here tests whether the cache file exists.
    ref.cacheFile = getCacheFilePath(analysisCacheKind, track->location, 0);
    return true;
}

std::vector<TrackFileRef> findTracksByGlobalId(const juce::String& globalId)
{
    std::vector<TrackFileRef> refs;
    MusicRepository* repository = MusicRepository::getCurrent();
    if (repository == nullptr)
        return refs;
    // Held over both the id search and the record reads, so that no holder of the write lock can
    // change the tracks in between.
    MusicRepository::ReadLock lock(*repository);
    for (const juce::int64 trackId : repository->findTrackIdsByGlobalId(lock, globalId))
    {
        const auto track = repository->getTrack(lock, trackId, false);
        if (track == nullptr)
            throw std::exception();
        // The cache path stays empty; getTrackFileRef supplies it for a single id.
        refs.push_back({trackId, track->global_id, track->location, {}});
    }
    return refs;
}
