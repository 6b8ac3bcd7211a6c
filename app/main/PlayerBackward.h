#pragma once

class PlayerViewController;
class PositionAudioProcess;

// The player's backward, from its tool bar and from the Controls menu alike: within this many
// seconds of the current track's start it goes to the track before, later it restarts the track.
constexpr double playerRestartAfterSeconds = 3.0;

// Backward on the player's track source; stream is the player's, null when it has none (then the
// track before).
void skipBackwardInPlayer(PlayerViewController& source, PositionAudioProcess* stream);
