/*
 * Collects the ids of all tracks flagged as missing, then tests each one against the mounted
 * volumes and the disk before updating its flag. The ids are a list taken up front, so clearing
 * flags does not disturb the loop.
 */
#include "app/main/MissingTrackRecheck.h"

#include "exchange/helpers/TrackState.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/query/TrackQuery.h"
#include "musicdb/records/TrackFilter.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/records/TrackMd.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
std::vector<juce::int64> missingTrackIds(MusicRepository& repository)
{
    TrackFilter missing;
    missing.requiredFlags = trackflags::fileMissing;
    TrackQuery query;
    // The query only points to the filter, which therefore has to live until the query has run.
    query.filter = &missing;
    return repository.queryTrackIds(query);
}

bool isBack(MusicRepository& repository, const DiscIdDictionary& volumes, juce::int64 trackId)
{
    // Covers the lookup and the file test and is released on return, before the caller updates the
    // flag.
    const MusicRepository::ReadLock lock(repository);
    const auto track = repository.getTrack(lock, trackId, false);
    // A track's location is its full path below the volume root that its disc id names.
    return track != nullptr && volumes.isConnected(track->discid) && juce::File(track->location).existsAsFile();
}
} // namespace

int recheckMissingTracks(MusicRepository& repository, const DiscIdDictionary& volumes, juce::Thread* thread)
{
    int found = 0;
    for (const juce::int64 trackId : missingTrackIds(repository))
    {
        if (thread != nullptr && thread->threadShouldExit())
            break;
        if (isBack(repository, volumes, trackId) && updateTrackMissingFlag(repository, trackId, true))
            ++found;
    }
    return found;
}
