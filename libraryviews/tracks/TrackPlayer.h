#pragma once

#include <juce_core/juce_core.h>

class PlayerViewController;

// The player as a track library view loads tracks into it: the player panel installs the player
// sequencer's (SequencerTrackPlayer) at start-up, tests install a stand-in. Message thread.
class ITrackPlayer
{
public:
    virtual ~ITrackPlayer() = default;

    // Makes source the player's source and loads the track, playing when start is set or the player
    // was playing; with start the main window shows the player. False, with the player emptied, when
    // the track has no clip (id -1, or its file does not open).
    virtual bool loadTrack(juce::int64 trackId, bool start, PlayerViewController& source) = 0;

    // A source that goes away (a device view when its device leaves): the player keeps its track but
    // asks that source nothing more. Sources call it from their destructors.
    virtual void forgetSource(PlayerViewController& source) = 0;

    // The installed player, or null.
    static ITrackPlayer* get();
    static void install(ITrackPlayer* player);
};
