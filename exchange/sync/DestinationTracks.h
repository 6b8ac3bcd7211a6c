#pragma once

#include <juce_core/juce_core.h>

#include <map>

class MusicRepository;

// Device track id -> computer track id of the tracks the user located during one synchronisation.
using LocatedTrackIds = std::map<juce::int64, juce::int64>;

// The track of the destination library that is the source library's track: the first destination
// track with the same global id, else the track the user located for it, else -1. A track without a
// global id has no counterpart by global id.
juce::int64 findDestinationTrack(MusicRepository& source, MusicRepository& destination, juce::int64 sourceTrackId,
                                 const LocatedTrackIds& located);
