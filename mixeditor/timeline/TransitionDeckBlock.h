#pragma once

// What the channel layout asks of a transition block besides its PositionedComponent part: the deck
// of the track it fades from, shared with its twin on the other track.
class TransitionDeckBlock
{
public:
    virtual ~TransitionDeckBlock() = default;

    virtual int getDeck() const = 0;
    // Sets the deck in this block and its twin.
    virtual void setDeck(int deck) = 0;
    // Takes the deck of the earlier of the two tracks that carry the block and its twin.
    virtual void updateDeck() = 0;
    // The fade editors of both twins show the fade seen from their track's deck.
    virtual void updateFadeEnvelopes() = 0;
};
