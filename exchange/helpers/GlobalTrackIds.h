#pragma once

#include <juce_core/juce_core.h>

class MusicRepository;

// The track's global id, the name under which the web service and other computers know it. A track
// without one gets a new one, stored at once and the repository flushed. Empty when there is no
// such track.
juce::String getOrCreateGlobalTrackId(MusicRepository& repository, juce::int64 trackId);
