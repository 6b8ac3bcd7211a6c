// The Controls menu's commands: the transport of the player or of the mix, whichever the focused
// pane drives, and shuffling the player's tracks.
#include "app/main/MainCommands.h"

#include "app/VantrelleComponent.h"
#include "app/commands/CommandIds.h"
#include "app/main/CommandTargets.h"
#include "app/main/PlayerBackward.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/editor/PlayerViewController.h"

namespace
{
using namespace commandids;

// A volume step of the volume keys: 25/6 rounded to a float (bits 0x40855555).
constexpr float volumeStep = 25.0f / 6.0f;

void togglePlayingOf(ISequencerComponent& sequencer)
{
    // The target state is read from the sequencer itself, so a playback that ended by itself is
    // started again by the next command.
    sequencer.setPlaying(!sequencer.isPlaying());
}
} // namespace

bool MainCommands::performControlCommand(int commandId)
{
    switch (commandId)
    {
    case playPause:
    case playPauseBySpace:
        togglePlaying();
        return true;
    case next:
    case previous:
        // Both ids share this call: next gives true and previous gives false.
        skip(commandId == next);
        return true;
    case shuffle:
        toggleShuffle();
        return true;
    // The id needs its namespace here, because inside the class the plain name finds the method
    // showCurrentTrack().
    case commandids::showCurrentTrack:
        showCurrentTrack();
        return true;
    case volumeUp:
    case volumeDown:
        // Up and down use the same step of about 4.17 with opposite signs, so one press of each
        // cancels out as long as no limit is reached.
        adjustVolume(commandId == volumeUp ? volumeStep : -volumeStep);
        return true;
    default:
        return false;
    }
}

void MainCommands::togglePlaying()
{
    auto* player = VantrelleHolder::getPlayerSequencerComponent();
    auto* mix = VantrelleHolder::getMixSequencerComponent();
    // A player context without clips does not end the search: the mix is tried next. Both
    // dereferences lean on sequencerHasClips() being false for a null sequencer.
    if (isPlayerContext() && sequencerHasClips(player))
        togglePlayingOf(*player);
    else if (isMixContext() && sequencerHasClips(mix))
        togglePlayingOf(*mix);
    // Runs even when neither sequencer was toggled.
    main.repaint();
}

void MainCommands::skip(bool forward)
{
    // The player has priority. Only when its context or its clips are missing does the command go
    // on to the mix.
    if (isPlayerContext() && sequencerHasClips(VantrelleHolder::getPlayerSequencerComponent()))
        return skipInPlayer(forward);
    auto* mix = mixSequencer();
    if (!isMixContext() || !sequencerHasClips(mix))
        return;
    if (forward)
        mix->skipToNextTrack();
    else
        mix->skipToPreviousTrack();
}

void MainCommands::skipInPlayer(bool forward)
{
    auto* source = playerSource();
    // The source wraps around its play order: next and previous exist while it holds the current track.
    if (source == nullptr || !source->containsCurrentTrack())
        return;
    // Forward needs only the source. Backward also needs the player's stream process, so it is
    // worked out in skipBackwardInPlayer().
    if (forward)
    {
        source->playNext();
        return;
    }
    skipBackwardInPlayer(*source, playerSequencer()->getStreamProcess());
}

void MainCommands::toggleShuffle()
{
    // The new value is computed once and then given to the display and to both sources, so they
    // agree afterwards even if one of them had differed before.
    const bool on = !main.isShuffleOn();
    main.showShuffle(on);
    // The views are held by other interfaces, so the cast looks for their controller side. It
    // yields null for a missing view, which the loop skips. Both sources are set, whichever one is
    // playing.
    for (auto* source : {dynamic_cast<PlayerViewController*>(VantrelleHolder::getComputerTrackLibraryComponent()),
                         dynamic_cast<PlayerViewController*>(main.getCaseListComponent())})
        if (source != nullptr)
            source->setShuffle(on);
    main.menuItemsChanged();
}

void MainCommands::showCurrentTrack()
{
    auto* player = playerSequencer();
    auto* source = playerSource();
    auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent();
    if (source == nullptr || tracks == nullptr || !player->isPlaying())
        return;
    const juce::int64 trackId = source->getCurrentTrackId();
    // An id of 0 or below names no track to show. Leaving here, before clearSearch(), keeps the
    // user's search: -1 returns, while 12 goes on.
    if (trackId <= 0)
        return;
    // The search is cleared first, since a track that it filters out would have no row to show.
    tracks->clearSearch();
    tracks->showTrack(trackId);
}

void MainCommands::adjustVolume(float delta)
{
    // Unlike play and skip, volume does not ask for clips, so it can be set on an empty sequencer.
    // In a player context without a sequencer nothing happens; the mix is not tried instead.
    if (isPlayerContext())
    {
        if (auto* player = VantrelleHolder::getPlayerSequencerComponent())
            player->adjustVolume(delta);
    }
    else if (isMixContext())
    {
        if (auto* mix = VantrelleHolder::getMixSequencerComponent())
            mix->adjustVolume(delta);
    }
}
