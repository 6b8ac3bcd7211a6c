#pragma once

#include "app/commands/CommandStateSource.h"

class VantrelleComponent;

// The command rules' questions answered from the main component, its panels and the program's
// services. Where no service answers yet (a running publication), the answer is the idle state.
class MainCommandState : public CommandStateSource
{
public:
    explicit MainCommandState(VantrelleComponent& main) : main(main) {}

    Pane focusedPane() override;
    int focusedSelectionCount() override;
    bool isCurrentPlayerSource(Pane pane) override;
    bool sourceHasNext() override;
    bool sourceHasPrevious() override;
    bool isPlayerPlaying() override;
    bool playerHasClips() override;
    bool isMixPlaying() override;
    bool mixHasClips() override;
    bool isOpenMixNew() override;
    bool openMixHasItems() override;
    bool isExportingMix() override;
    bool isTrackLibraryImporting() override;
    bool isDeviceConnected() override;
    bool isTimeStretchOn() override;
    bool canUndo() override;
    bool canRedo() override;
    bool canCut() override;
    bool canCopy() override;
    bool canPaste() override;
    bool canDeleteSelected() override;
    bool isMixViewShown() override;
    bool isShuffleOn() override;
    bool isPublishing() override;
    bool isSignedIn() override;
    juce::int64 selectedComputerMixId() override;
    bool isMixSleeveShown() override;
    bool arePreviewMarkersShown() override;

private:
    VantrelleComponent& main;
};
