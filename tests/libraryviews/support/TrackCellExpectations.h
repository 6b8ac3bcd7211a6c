#pragma once

#include "musicdb/records/TrackMd.h"

#include <juce_graphics/juce_graphics.h>

// What the track cell tests start from and expect: the cell text colours, the table's column ids
// and an analysed track of known values.
namespace cellexpect
{
inline const juce::Colour tableText(0xffababab); // the colour the table sets for every cell
inline const juce::Colour white(0xffffffff);
inline const juce::Colour grey(0xff808080);
inline const juce::Colour magenta(0xffff00ff);

enum Id
{
    status = 1, title = 2, genre = 3, artist = 4, bpm = 6, trackNumber = 9, location = 13, fileSize = 16,
    dateAdded = 22
};

inline tl::TrackMd analysedTrack()
{
    tl::TrackMd track;
    track.title = "song";
    track.artist = "artist";
    track.genre = "house";
    track.location = "/music/song.mp3";
    track.bpm = 127.6f;
    track.track_flags = 2;
    return track;
}
} // namespace cellexpect
