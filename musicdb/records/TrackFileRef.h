#pragma once

#include <juce_core/juce_core.h>

// Where a track's audio file and analysis cache file are.
struct TrackFileRef
{
    juce::int64 trackId = 0;
    juce::String globalId;
    juce::String audioFile;
    juce::String cacheFile;
};
