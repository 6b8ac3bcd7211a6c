#include "exchange/helpers/TrackRows.h"

#include "musicdb/repository/MusicRepository.h"

std::shared_ptr<const tl::TrackMd> readTrackRow(MusicRepository& repository, juce::int64 trackId, bool withContent)
{
    const MusicRepository::ReadLock lock(repository);
    // The cache hands out its own record: copy it while the lock is held.
    const auto cached = repository.getTrack(lock, trackId, withContent);
    return cached != nullptr ? std::make_shared<const tl::TrackMd>(*cached) : nullptr;
}

void updateTrackColumn(MusicRepository& repository, juce::int64 trackId, const tl::TrackMd& record,
                       TrackColumn::Code column)
{
    const MusicRepository::WriteLock lock(repository);
    repository.updateTrack(lock, trackId, record, trackColumnBit(column), false);
}
