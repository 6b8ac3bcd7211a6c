#pragma once

#include "musicdb/records/TrackColumns.h"

#include <juce_core/juce_core.h>

#include <memory>

class MusicRepository;

// One track row read or written under a lock of its own.

// A copy of the track's record, or null when there is no such track.
std::shared_ptr<const tl::TrackMd> readTrackRow(MusicRepository& repository, juce::int64 trackId, bool withContent);

// Writes the one column of record to the track, under the write lock.
void updateTrackColumn(MusicRepository& repository, juce::int64 trackId, const tl::TrackMd& record,
                       TrackColumn::Code column);
