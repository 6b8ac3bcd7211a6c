#pragma once

#include <juce_core/juce_core.h>

class MusicRepository;

// Shows the track's audio file in the file manager; nothing for the sample music shipped with the
// program; a box saying the file does not exist when it is missing. Message thread.
void revealTrackFile(MusicRepository& repository, juce::int64 trackId);
