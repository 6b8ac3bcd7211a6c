#pragma once

class PositionedComponent;

// Takes the block off the tool lane of the track block that carries it; with a track block, puts it
// on that track's tool lane, records the track as its owner and places it.
void reparentPositionedComponent(PositionedComponent& block, PositionedComponent* track);
