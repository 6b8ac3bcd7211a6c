/*
 * Answers questions about single tracks and maintains their missing flag and global id. Apart from
 * the size sum and the global id search, the functions work on a copy from readTrackRow, so the
 * read lock is released before updateTrackColumn takes the write lock. Only the changed column is
 * written.
 */
#include "exchange/helpers/TrackState.h"

#include "exchange/helpers/RepositoryName.h"
#include "exchange/helpers/TrackFiles.h"
#include "exchange/helpers/TrackRows.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
// A fresh random 128-bit id as 32 lower-case hexadecimal digits.
juce::String makeGlobalTrackId()
{
    return juce::Uuid().toString(); // already lower case, no separators
}
} // namespace

bool isTrackAnalysed(MusicRepository& repository, juce::int64 trackId)
{
    const auto track = readTrackRow(repository, trackId, false);
    return track != nullptr && (track->track_flags & trackflags::analysed) != 0;
}

bool updateTrackMissingFlag(MusicRepository& repository, juce::int64 trackId, bool found)
{
    const auto track = readTrackRow(repository, trackId, false);
    if (track == nullptr)
        return false;
    const bool markedMissing = (track->track_flags & trackflags::fileMissing) != 0;
    // Unequal values mean the flag is right already: marked missing and not found, or unmarked and
    // found. Marked missing but found gives true and true, so the bit has to be cleared.
    if (markedMissing != found)
        return false;
    tl::TrackMd record = *track;
    record.track_flags = found ? record.track_flags & ~trackflags::fileMissing : record.track_flags | trackflags::fileMissing;
    updateTrackColumn(repository, trackId, record, TrackColumn::track_flags);
    return true;
}

juce::String getOrCreateGlobalTrackId(MusicRepository& repository, juce::int64 trackId)
{
    const auto track = readTrackRow(repository, trackId, false);
    if (track == nullptr)
        return {};
    // An id that exists is returned as it is and never replaced, so repeated calls give the same
    // one.
    if (track->global_id.isNotEmpty())
        return track->global_id;
    tl::TrackMd record = *track;
    record.global_id = makeGlobalTrackId();
    updateTrackColumn(repository, trackId, record, TrackColumn::global_id);
    repository.flush();
    return record.global_id;
}

bool trackFileExists(MusicRepository& repository, juce::int64 trackId)
{
    const auto track = readTrackRow(repository, trackId, false);
    if (track == nullptr)
        return false;
    // Any repository other than the open computer one counts as a device. Its locations need
    // translating to the device folder, while computer locations are used as paths directly.
    const bool device = getRepositoryName(&repository) == "device";
    return juce::File(device ? getDeviceTrackFile(track->location) : track->location).existsAsFile();
}

juce::int64 getTotalFileSize(MusicRepository& repository, const std::vector<juce::int64>& trackIds)
{
    const MusicRepository::ReadLock lock(repository);
    return repository.getTracksFileSize(lock, trackIds);
}

juce::int64 findTrackIdByGlobalId(MusicRepository& repository, const juce::String& globalId)
{
    const MusicRepository::ReadLock lock(repository);
    const auto ids = repository.findTrackIdsByGlobalId(lock, globalId);
    // Several tracks may share a global id; the first one the repository lists is taken.
    return ids.empty() ? -1 : ids.front();
}
