/*
 * Sets, resets and tidies the filter of a track view. The availability rule is made of disc ids
 * and excluded flags, separate from the values a user picks, so it can be renewed alone when
 * volumes come or go. Pruning asks the repository about each picked value and needs no knowledge
 * of what was deleted.
 */
#include "libraryviews/tracks/TrackFilterRules.h"

#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
using ValuesOf = juce::StringArray (MusicRepository::*)(const MusicRepository::AnyLock&, const juce::String&,
                                                        const TrackFilter*);

void pruneList(MusicRepository& repository, const MusicRepository::AnyLock& lock, juce::StringArray& values,
               juce::StringArray TrackFilter::*list, ValuesOf valuesOf)
{
    // Runs from the end, so removing an entry does not shift those still to be tested.
    for (int index = values.size(); --index >= 0;)
    {
        // The test filter holds this one value and nothing else: a value whose tracks are merely
        // hidden by the view's other filter settings is kept.
        TrackFilter single;
        (single.*list).add(values[index]);
        if ((repository.*valuesOf)(lock, {}, &single).isEmpty())
            values.remove(index);
    }
}
} // namespace

void setAvailabilityFilter(TrackFilter& filter, bool showUnavailable, const DiscIdDictionary& volumes)
{
    filter.discIds.clear();
    filter.excludedFlags = 0;
    if (showUnavailable)
        return;
    // This entry keeps the list from being empty when no volume is connected; an empty list is
    // what showing everything uses.
    filter.discIds.add({});
    filter.discIds.addArray(volumes.getConnectedDiscIds());
    filter.excludedFlags = trackflags::notAnalysable | trackflags::fileMissing;
}

void clearTrackFilter(TrackFilter& filter, bool showUnavailable, const DiscIdDictionary& volumes)
{
    filter = TrackFilter{};
    setAvailabilityFilter(filter, showUnavailable, volumes);
}

void pruneFilterValues(MusicRepository& repository, TrackFilter& filter)
{
    MusicRepository::ReadLock lock(repository);
    pruneList(repository, lock, filter.genres, &TrackFilter::genres, &MusicRepository::getGenres);
    pruneList(repository, lock, filter.artists, &TrackFilter::artists, &MusicRepository::getArtists);
    pruneList(repository, lock, filter.albums, &TrackFilter::albums, &MusicRepository::getAlbums);
}
