#pragma once

#include "musicdb/records/TrackMd.h"

#include <optional>

// A private copy of a track of the current library, read under a read lock; empty when there is
// no current library or no such track.
std::optional<tl::TrackMd> readTrackCopy(juce::int64 trackId);
