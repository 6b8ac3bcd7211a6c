#pragma once

#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/TransitionDeckBlock.h"

class TransitionAudioProcess;

// The transition block that BlockFactory makes until the full one exists: a block of the transition
// kind placed inside its track block, keeping the deck it shares with its twin; it has no fade editor.
class PlainTransitionBlock : public PositionedComponent, public TransitionDeckBlock
{
public:
    PlainTransitionBlock(BlockLayout* layout, TransitionAudioProcess& transition);

    int getDeck() const override { return deck; }
    void setDeck(int newDeck) override;
    void updateDeck() override;
    void updateFadeEnvelopes() override {}

    // On its track block's tool lane: from the transition's start relative to the track, as high as the lane.
    void updateBounds() override;

private:
    PlainTransitionBlock* findPlainTwin() const;

    int deck = 0;
};
