#pragma once

#include "app/main/MainCommandState.h"

class VantrelleComponent;

// What the main window's commands do: most forward to the focused pane, a library view, a
// sequencer, the web-service client or the device link; the exports, imports and the publication
// are worked out in their own files. Each group of commands lives in a file of its own
// (FileCommands, EditCommands, ControlCommands, WindowCommands, CommunityCommands). Message thread.
class MainCommands
{
public:
    explicit MainCommands(VantrelleComponent& main);

    // Carries out the command; false for an id the main window does not handle (the framework then
    // offers it further). Throws FunctionNotImplementedException for the reserved ids.
    bool perform(int commandId);

private:
    bool performFileCommand(int commandId);
    bool performEditCommand(int commandId);
    bool performControlCommand(int commandId);
    bool performWindowCommand(int commandId);
    bool performCommunityCommand(int commandId);

    // File.
    void createCaseFromSelection();
    void editSelectedInfo();
    void revealSelectedFile();
    void ejectDevice();
    void askPrefabExport();
    // Edit.
    void selectRows(bool all);
    // Controls.
    void togglePlaying();
    void skip(bool forward);
    void skipInPlayer(bool forward);
    void toggleShuffle();
    void showCurrentTrack();
    void adjustVolume(float delta);
    // Window.
    void minimiseActiveWindow();
    // Community and help: the version checks, one at a time.
    void checkOnce(bool& running, void (*check)());

    bool isPlayerContext();
    bool isMixContext();

    VantrelleComponent& main;
    MainCommandState state;
    bool checkingSoftwareVersion = false;
    bool checkingFirmware = false;
};
