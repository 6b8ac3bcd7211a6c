#pragma once

#include "musicdb/records/TrackFileRef.h"

#include <vector>

// Both work on the current repository (MusicRepository::getCurrent) under its read lock.

// Fills ref with the track's location and the ".str" analysis cache path of that location; false,
// leaving ref untouched, when there is no such track (or no current repository).
bool getTrackFileRef(juce::int64 trackId, TrackFileRef& ref);

// Every track with that global id, in the repository's order, with empty cache paths. Throws
// std::exception when a listed id has no record.
std::vector<TrackFileRef> findTracksByGlobalId(const juce::String& globalId);
