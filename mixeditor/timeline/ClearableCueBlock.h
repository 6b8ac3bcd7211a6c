#pragma once

// What the player's layout asks of a cue block when Delete is pressed: forget the stored cue.
class ClearableCueBlock
{
public:
    virtual ~ClearableCueBlock() = default;

    virtual void clearCue() = 0;
};
