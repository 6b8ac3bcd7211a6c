#pragma once

#include <juce_core/juce_core.h>

// The player's source of tracks: the track library view or the case list. The player sequencer asks
// its current source for the next or previous track when the user asks and when a track ends; next
// and previous wrap around the play order. No track is any id of 0 or less. Message thread.
class PlayerViewController
{
public:
    virtual ~PlayerViewController() = default;

    // The same answer as containsCurrentTrack, for every source.
    virtual bool hasCurrentTrack() { return containsCurrentTrack(); }
    // Whether the current track is in the play order.
    virtual bool containsCurrentTrack() = 0;
    // Plays the track before (after) the current one; without a current track in the play order the
    // player is emptied and the answer is false.
    virtual bool playPrevious() = 0;
    virtual bool playNext() = 0;
    // Another source took the player: the play marks go.
    virtual void controllerReplaced() = 0;
    virtual void setShuffle(bool on) = 0;
    virtual juce::int64 getCurrentTrackId() = 0;
};
