#pragma once

#include <utility>

class TrackComponent;
class TransitionAudioProcess;

// Beat matching of a crossfade between two track blocks: "next" is the block whose clip starts
// later, "previous" the one it overlaps. The arithmetic is beatmatch's (BeatMatching.h); these
// read the blocks' beat lists and write the result into the next clip. Message thread only; the
// clips' sources must be built.

// From the next clip's visible start to the earlier of the two visible ends.
std::pair<double, double> getOverlapRange(TrackComponent* next, TrackComponent* previous);
// The previous clip's source position at the next clip's visible start still lies within one
// engine block of where it was at the last match.
bool isBeatMatched(TrackComponent* next, TrackComponent* previous);
// Some beat of the next clip heard in [start, end) pairs with a beat of the previous clip.
bool canBeatMatch(double start, double end, TrackComponent* next, TrackComponent* previous,
                  TransitionAudioProcess* transition);
// Rebuilds the next clip's speed map (and in pitch mode its key points) so that its beats in the
// overlap fall on the previous clip's, moves it (and what follows it, as one undo step) so that the
// first pair coincides, and keeps the marker. Nothing without a pair.
void beatMatch(double start, double end, TrackComponent* next, TrackComponent* previous,
               TransitionAudioProcess* transition);
// Takes the speed points that beat matching made out of the block's clip, as an undo step unless
// the block is in an edit.
void pruneSpeedEntries(TrackComponent* block);
