#pragma once

#include <juce_core/juce_core.h>

// What the command state rules ask of the main window. The main component answers from its panes,
// panels and services; tests answer from a table. Message thread only.
class CommandStateSource
{
public:
    // The pane that holds the keyboard focus, as the rules tell them apart.
    enum class Pane
    {
        none,
        other, // the main component itself or a device library view
        mixPanel,
        playerPanel,
        playList,
        caseList,
        computerTrackLibrary,
        computerMixLibrary,
        computerCaseLibrary,
    };

    virtual ~CommandStateSource() = default;

    virtual Pane focusedPane() = 0;
    // What the focused pane has selected: tracks in the case list and the track library, play-list
    // rows in the mix panel and the play list, mixes and cases in their libraries; 0 elsewhere.
    virtual int focusedSelectionCount() = 0;
    // Whether the track library or the case list is the player's current track source.
    virtual bool isCurrentPlayerSource(Pane pane) = 0;
    // The player's current source has a next (previous) track.
    virtual bool sourceHasNext() = 0;
    virtual bool sourceHasPrevious() = 0;

    virtual bool isPlayerPlaying() = 0;
    virtual bool playerHasClips() = 0;
    virtual bool isMixPlaying() = 0;
    virtual bool mixHasClips() = 0;

    // The open mix document is not stored in the library yet.
    virtual bool isOpenMixNew() = 0;
    virtual bool openMixHasItems() = 0;
    virtual bool isExportingMix() = 0;
    virtual bool isTrackLibraryImporting() = 0;
    virtual bool isDeviceConnected() = 0;
    virtual bool isTimeStretchOn() = 0;
    virtual bool canUndo() = 0;
    virtual bool canRedo() = 0;
    virtual bool canCut() = 0;
    virtual bool canCopy() = 0;
    virtual bool canPaste() = 0;
    virtual bool canDeleteSelected() = 0;
    virtual bool isMixViewShown() = 0;
    virtual bool isShuffleOn() = 0;
    virtual bool isPublishing() = 0;
    virtual bool isSignedIn() = 0;
    // The id of the mix selected in the computer mix library, negative for none.
    virtual juce::int64 selectedComputerMixId() = 0;
    virtual bool isMixSleeveShown() = 0;
    virtual bool arePreviewMarkersShown() = 0;
};
