#pragma once

// What the channel layout asks of a transition block around an edit that re-times its track's clip:
// remember where the transition starts in the clip's source audio, and go back over that audio after.
class AnchoredTransitionBlock
{
public:
    virtual ~AnchoredTransitionBlock() = default;

    // Nothing without an enclosing track block.
    virtual void storeAnchorPosition() = 0;
    // Moves the transition back over the remembered source audio, as one undo step.
    virtual void applyAnchorPosition() = 0;
};
