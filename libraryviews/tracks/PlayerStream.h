#pragma once

class PlayerViewController;
class PositionAudioProcess;

// The player's stream process while source feeds the player, else null: the views ask it whether
// their current track plays and pause it. Message thread.
PositionAudioProcess* playerStreamOf(PlayerViewController& source);
