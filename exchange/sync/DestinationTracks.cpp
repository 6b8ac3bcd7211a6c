/*
 * Finds a track's counterpart in another library, asking for its global id first and the user's
 * located tracks second.
 */
#include "exchange/sync/DestinationTracks.h"

#include "exchange/helpers/TrackRows.h"
#include "exchange/helpers/TrackState.h"
#include "musicdb/repository/MusicRepository.h"

juce::int64 findDestinationTrack(MusicRepository& source, MusicRepository& destination, juce::int64 sourceTrackId,
                                 const LocatedTrackIds& located)
{
    if (const auto track = readTrackRow(source, sourceTrackId, false); track != nullptr && track->global_id.isNotEmpty())
        if (const auto found = findTrackIdByGlobalId(destination, track->global_id); found != -1)
            return found;
    // Reached also when the source row cannot be read, so a located track still counts then.
    const auto entry = located.find(sourceTrackId);
    return entry != located.end() ? entry->second : -1;
}
