/*
 * The track is dereferenced into the return value before the lock is released, so no repository
 * pointer is used outside the lock.
 */
#include "analysis/queue/TrackCopy.h"

#include "musicdb/repository/MusicRepository.h"

std::optional<tl::TrackMd> readTrackCopy(juce::int64 trackId)
{
    auto* repository = MusicRepository::getCurrent();
    if (repository == nullptr)
        return std::nullopt;
    MusicRepository::ReadLock lock(*repository);
    const auto track = repository->getTrack(lock, trackId, false);
    if (track == nullptr)
        return std::nullopt;
    return *track;
}
