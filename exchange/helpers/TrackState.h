#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class MusicRepository;

// Small per-track reads and changes of a library. Each takes the repository's read or write lock
// itself for the one call; a track that does not exist answers "no" (false, empty, -1), while the
// repository's own failures (a read-only library) pass through.

bool isTrackAnalysed(MusicRepository& repository, juce::int64 trackId);

// Sets the file-missing bit when the file was not found, clears it when it was; true when the bit
// changed. The repository is not flushed: callers flush after a batch.
bool updateTrackMissingFlag(MusicRepository& repository, juce::int64 trackId, bool found);

// The track's global id; a track without one gets a fresh one (32 lower-case hexadecimal digits),
// stored and flushed at once.
juce::String getOrCreateGlobalTrackId(MusicRepository& repository, juce::int64 trackId);

// Whether the track's audio file exists as a file: a device track's under the device track folder.
bool trackFileExists(MusicRepository& repository, juce::int64 trackId);

// The sum of the tracks' file sizes, in bytes.
juce::int64 getTotalFileSize(MusicRepository& repository, const std::vector<juce::int64>& trackIds);

// The first track with that global id, or -1.
juce::int64 findTrackIdByGlobalId(MusicRepository& repository, const juce::String& globalId);
