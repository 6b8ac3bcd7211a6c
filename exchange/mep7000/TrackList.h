#pragma once

#include "exchange/mep7000/AtomWriter.h"
#include "musicdb/repository/MusicRepository.h"

#include <vector>

namespace mep7000
{
// The player's format code for a track location, from the upper-case text after its last ".":
// MP3 1, AAC 2, MP4 3, M4A 4, WAV 12, AIF and AIFF 13; 0 for a track the player cannot play.
int formatCodeOf(const juce::String& location);

// Writes PDTL.DB: the "pdtl" atom under pddb with one "pdti" atom (and its five texts) per track
// that loads and has a format code, in the order of the library's plain track query. Answers the
// ids of the tracks written; a track's position there is its index in the library files.
std::vector<juce::int64> writeTrackList(MusicRepository& repository, juce::OutputStream& stream, AtomWriter& pddb);
} // namespace mep7000
