#pragma once

#include "exchange/sync/DestinationTracks.h"

class MusicRepository;

// Copies one stored mix into the other library: every clip is pointed at the destination's track
// (its library id and its file path), transitions that overlap no clip are dropped, and the mix gets
// its document and its mix-track rows with the source's cue points. A mix without a creation date
// is dated now, with its play time taken from its clips. Nothing is copied when the mix has left the
// source library, its document does not load or one of its clips has no destination track; the
// answer is whether it was copied. Synchronisation thread.
bool copyMix(MusicRepository& source, MusicRepository& destination, juce::int64 mixId, const LocatedTrackIds& located);
