#pragma once

#include "exchange/sync/DestinationTracks.h"

class MusicRepository;

// Copies one case into the other library with its tracks in order, each the destination's track; a
// case without a creation date is dated now. Nothing is copied when the case has left the source
// library or one of its tracks has no destination track; the answer is whether it was copied.
// Synchronisation thread.
bool copyCase(MusicRepository& source, MusicRepository& destination, juce::int64 caseId, const LocatedTrackIds& located);
