/*
 * Looks the track up under a read lock and, when its global id is empty, stores a new UUID under a
 * separate write lock.
 */
#include "exchange/helpers/GlobalTrackIds.h"

#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

juce::String getOrCreateGlobalTrackId(MusicRepository& repository, juce::int64 trackId)
{
    tl::TrackMd record;
    {
        const MusicRepository::ReadLock readLock(repository);
        const auto track = repository.getTrack(readLock, trackId, false);
        if (track == nullptr)
            return {};
        if (track->global_id.isNotEmpty())
            return track->global_id;
    }
    record.global_id = juce::Uuid().toString();
    {
        const MusicRepository::WriteLock writeLock(repository);
        // The column bit names global_id alone, since the rest of this record was never filled in.
        repository.updateTrack(writeLock, trackId, record, trackColumnBit(TrackColumn::global_id), true);
    }
    repository.flush();
    return record.global_id;
}
