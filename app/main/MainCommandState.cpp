/*
 * Answers the questions that decide which commands are enabled or ticked. Nothing is cached: each
 * answer is read at the time of the call from the main component, the panels in the holders or a
 * service. A missing panel gives the answer that fits its absence, mostly false, 0 or -1. The
 * methods build on each other, so the selection count starts from the focused pane and the open
 * mix's items from the mix sequencer's clips.
 */
#include "app/main/MainCommandState.h"

#include "app/VantrelleComponent.h"
#include "app/main/CommandTargets.h"
#include "exchange/device/DeviceCommunication.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "mixmodel/clipboard/CopyManager.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/editor/PlayerViewController.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "webservice/client/Communication.h"

namespace
{
// The current source wraps around its play order: a next and a previous track exist while the
// current track is in it.
bool sourceCanSkip()
{
    // With a single track in the source this is still true, since the wrap leads back to that
    // track.
    auto* source = playerSource();
    return source != nullptr && source->containsCurrentTrack();
}

int count(const std::vector<juce::int64>& ids)
{
    // The ids come as a vector with a size_t size, while the rules count in int.
    return static_cast<int>(ids.size());
}
} // namespace

MainCommandState::Pane MainCommandState::focusedPane()
{
    return toCommandPane(main.getFocusedMainPane());
}

// Counts rows for the panes that list tracks. The mix library has at most one selected mix to
// report, so it gives 0 or 1.
int MainCommandState::focusedSelectionCount()
{
    switch (focusedPane())
    {
    case Pane::caseList:
        return main.getCaseListComponent() != nullptr ? count(main.getCaseListComponent()->getSelectedTrackIds()) : 0;
    case Pane::computerTrackLibrary:
    {
        auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent();
        return tracks != nullptr ? count(tracks->getSelectedTrackIds()) : 0;
    }
    case Pane::mixPanel:
    case Pane::playList:
        return main.getMixListNumSelectedRows();
    case Pane::computerMixLibrary:
        // Ids from 0 up are a selection: -1, which also stands for a missing library, gives 0,
        // while 0 or 57 gives 1.
        return selectedComputerMixId() >= 0 ? 1 : 0;
    default:
        // The case library view does not tell its selection: get-info stays off there.
        return 0;
    }
}

bool MainCommandState::isCurrentPlayerSource(Pane pane)
{
    auto* source = playerSource();
    // This test also protects the comparisons below: a failed cast yields null, and null would
    // equal a null source and wrongly report a match.
    if (source == nullptr)
        return false;
    // The cast is needed because the view and the source are known by different interfaces;
    // comparing them as PlayerViewController compares the same part of the object.
    if (pane == Pane::computerTrackLibrary)
        return dynamic_cast<PlayerViewController*>(VantrelleHolder::getComputerTrackLibraryComponent()) == source;
    if (pane == Pane::caseList)
        return dynamic_cast<PlayerViewController*>(main.getCaseListComponent()) == source;
    return false;
}

bool MainCommandState::sourceHasNext()
{
    // Next and previous have the same answer because of the wrap, so neither the first nor the
    // last track switches one of them off.
    return sourceCanSkip();
}

bool MainCommandState::sourceHasPrevious()
{
    return sourceCanSkip();
}

bool MainCommandState::isPlayerPlaying()
{
    auto* player = VantrelleHolder::getPlayerSequencerComponent();
    return player != nullptr && player->isPlaying();
}

bool MainCommandState::playerHasClips()
{
    return sequencerHasClips(VantrelleHolder::getPlayerSequencerComponent());
}

bool MainCommandState::isMixPlaying()
{
    auto* mix = VantrelleHolder::getMixSequencerComponent();
    return mix != nullptr && mix->isPlaying();
}

bool MainCommandState::mixHasClips()
{
    return sequencerHasClips(VantrelleHolder::getMixSequencerComponent());
}

bool MainCommandState::isOpenMixNew()
{
    auto* mixes = computerMixLibrary();
    // A negative id marks a mix without a stored entry, and a missing library counts as new too.
    // This is the one answer here that is true when its view is absent.
    return mixes == nullptr || mixes->getCurrentMixId() < 0;
}

bool MainCommandState::openMixHasItems()
{
    return mixHasClips();
}

bool MainCommandState::isExportingMix()
{
    auto* exporter = VantrelleHolder::getInstance()->getMixExportManager();
    return exporter != nullptr && exporter->isExporting();
}

bool MainCommandState::isTrackLibraryImporting()
{
    auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent();
    return tracks != nullptr && tracks->isImporting();
}

bool MainCommandState::isDeviceConnected()
{
    // Asked without creating, so that a menu query does not bring the device link into being. No
    // link yet means no device connected.
    auto* device = DeviceCommunication::getInstanceWithoutCreating();
    return device != nullptr && device->isDeviceConnected();
}

bool MainCommandState::isTimeStretchOn()
{
    // The flag that performEditCommand() sets for the time-stretch and pitch commands.
    return timeStretchEnabled.load();
}

bool MainCommandState::canUndo()
{
    return JuceUndoManager::getInstance()->canUndo();
}

bool MainCommandState::canRedo()
{
    return JuceUndoManager::getInstance()->canRedo();
}

bool MainCommandState::canCut()
{
    return CopyManager::getInstance()->canCut();
}

bool MainCommandState::canCopy()
{
    return CopyManager::getInstance()->canCopy();
}

bool MainCommandState::canPaste()
{
    return CopyManager::getInstance()->canPaste();
}

bool MainCommandState::canDeleteSelected()
{
    return main.canDeleteSelected();
}

bool MainCommandState::isMixViewShown()
{
    return main.isMixViewShown();
}

bool MainCommandState::isShuffleOn()
{
    return main.isShuffleOn();
}

bool MainCommandState::isPublishing()
{
    // Does not create the client either: before its first use there is no publication and nobody
    // signed in, so false is the right answer for both questions.
    auto* client = Communication::getInstanceWithoutCreating();
    return client != nullptr && client->isPublishing();
}

bool MainCommandState::isSignedIn()
{
    auto* client = Communication::getInstanceWithoutCreating();
    return client != nullptr && client->isSignedIn();
}

juce::int64 MainCommandState::selectedComputerMixId()
{
    auto* mixes = computerMixLibrary();
    // The -1 for a missing library has to stay negative, because focusedSelectionCount() treats
    // ids from 0 up as a selected mix.
    return mixes != nullptr ? mixes->getSelectedMixId() : -1;
}

bool MainCommandState::isMixSleeveShown()
{
    return main.getMixPanel() != nullptr && main.getMixPanel()->isSleeveShown();
}

bool MainCommandState::arePreviewMarkersShown()
{
    // The markers hang on a chain of sequencer and channel layout, and a gap at either step reads
    // as not shown.
    auto* mix = VantrelleHolder::getMixSequencerComponent();
    auto* layout = mix != nullptr ? mix->getChannelLayout() : nullptr;
    return layout != nullptr && layout->arePreviewMarkersShown();
}
