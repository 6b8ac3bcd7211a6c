#pragma once

#include "mixeditor/timeline/MoveEntry.h"

#include <vector>

class PositionedComponent;

// The transitions that belong to a track block, around edits that move or re-time the track.

// The track block whose event overlaps the transition block's, when the transition sits in one.
PositionedComponent* containingTrackBlock(const PositionedComponent& transition);
// Each transition block of the track remembers its place in the clip's source audio, or goes back
// there; nothing while the undo manager undoes or redoes.
void rememberTransitionAnchors(PositionedComponent& track);
void restoreTransitionPositions(PositionedComponent& track);
// Erases the entries of transitions that belong to the track: the track puts those itself.
void removeTransitionEntriesForTrack(std::vector<MoveEntry>& entries, const PositionedComponent& track);
