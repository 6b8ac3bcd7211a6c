#pragma once

#include "libraryviews/tracks/TrackPlayer.h"

#include <functional>

class PlayerSequencerComponent;

// The player sequencer as the track views' player, installed while it lives (the one installed last
// wins; it uninstalls only itself). Message thread.
//
//     SequencerTrackPlayer tracks(playerSequencer, [&main] { main.showPlayerView(); });
//     library.playTrack(trackId, true);   // reaches loadTrack through ITrackPlayer::get()
class SequencerTrackPlayer : public ITrackPlayer
{
public:
    // showPlayer: brings the player view to the front, called when a track is loaded to start.
    SequencerTrackPlayer(PlayerSequencerComponent& player, std::function<void()> showPlayer);
    ~SequencerTrackPlayer() override;

    bool loadTrack(juce::int64 trackId, bool start, PlayerViewController& source) override;
    void forgetSource(PlayerViewController& source) override;

private:
    PlayerSequencerComponent& player;
    std::function<void()> showPlayer;
};
