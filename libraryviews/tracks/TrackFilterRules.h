#pragma once

#include "musicdb/records/TrackFilter.h"

class DiscIdDictionary;
class MusicRepository;

// The availability rule: hiding unavailable tracks keeps the tracks of no volume and of the connected
// volumes and excludes the unreadable (4) and missing (8) files; showing them excludes nothing. The
// required bits are left alone.
void setAvailabilityFilter(TrackFilter& filter, bool showUnavailable, const DiscIdDictionary& volumes);

// Empties every value list, range, the location and the required bits, then applies the availability rule.
void clearTrackFilter(TrackFilter& filter, bool showUnavailable, const DiscIdDictionary& volumes);

// Drops from the genre, artist and album lists each value no track of the library has any more.
void pruneFilterValues(MusicRepository& repository, TrackFilter& filter);
