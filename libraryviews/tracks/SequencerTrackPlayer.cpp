/*
 * Makes a clip from a track id and hands it to the player sequencer, together with the view
 * controller it came from. Registers itself as the current track player for as long as it lives.
 */
#include "libraryviews/tracks/SequencerTrackPlayer.h"

#include "exchange/helpers/MixTracks.h"
#include "mixeditor/sequencer/PlayerSequencerComponent.h"
#include "mixmodel/clip/AudioClip.h"

SequencerTrackPlayer::SequencerTrackPlayer(PlayerSequencerComponent& player, std::function<void()> showPlayer)
    : player(player), showPlayer(std::move(showPlayer))
{
    install(this);
}

SequencerTrackPlayer::~SequencerTrackPlayer()
{
    if (get() == this)
        install(nullptr);
}

bool SequencerTrackPlayer::loadTrack(juce::int64 trackId, bool start, PlayerViewController& source)
{
    std::unique_ptr<AudioClip> clip = createClipForTrack(trackId);
    if (clip == nullptr)
    {
        // A track without a clip empties the player instead of leaving the previous track loaded.
        player.setTrack(nullptr, false);
        return false;
    }
    if (start && showPlayer)
        showPlayer();
    player.setPlayerViewController(&source);
    // Ownership of the clip passes to the player. A track loaded with start false still plays on
    // when the player was already playing.
    player.setTrack(clip.release(), start || player.isPlaying());
    return true;
}

void SequencerTrackPlayer::forgetSource(PlayerViewController& source)
{
    player.forgetPlayerViewController(source);
}
