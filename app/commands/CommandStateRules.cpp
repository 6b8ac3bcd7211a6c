/*
 * Works out from the current state of the main window whether a command is enabled, whether it is
 * ticked and which title it shows. applyCommandStateRule switches on the command id, asks the
 * CommandStateSource, and for the upload command also the user settings, and writes the answer
 * into info. Playback commands first find out whether the focused pane belongs to the player or to
 * the mix; selection commands need a suitable focused pane and a fitting count. Nothing is
 * remembered between calls, so a changed state shows once the rule is applied again.
 */
#include "app/commands/CommandStateRules.h"

#include "app/commands/CommandIds.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

#include <initializer_list>

namespace
{
using namespace commandids;
using Pane = CommandStateSource::Pane;

bool isOneOf(Pane pane, std::initializer_list<Pane> panes)
{
    for (const Pane candidate : panes)
        if (pane == candidate)
            return true;
    return false;
}

// Replaces the short name alone; the description keeps the text from the command table.
void setTitle(juce::ApplicationCommandInfo& info, const char* key)
{
    info.shortName = juce::translate(key);
}
} // namespace

bool isPlayerContext(CommandStateSource& state)
{
    // The pane is read once and used for both tests. A track list counts only while it feeds the
    // player: with the focus in the case list and the player fed by the track library, the result
    // is false. isCurrentPlayerSource is asked about those two lists and no other pane.
    const Pane pane = state.focusedPane();
    return pane == Pane::playerPanel ||
           (isOneOf(pane, {Pane::computerTrackLibrary, Pane::caseList}) && state.isCurrentPlayerSource(pane));
}

bool isMixContext(CommandStateSource& state)
{
    return isOneOf(state.focusedPane(), {Pane::mixPanel, Pane::playList});
}

namespace
{
// The title names what the command would do next, so it is "pause" while the side in focus is
// playing. Player and mix panes do not overlap, so at most one of the two contexts holds. Without
// either, the title goes back to "play" and the command is disabled, even if something is playing.
void applyPlayRule(juce::ApplicationCommandInfo& info, CommandStateSource& state)
{
    const char* play = "menu_item_title_play";
    const char* pause = "menu_item_title_pause";
    if (isPlayerContext(state))
    {
        setTitle(info, state.isPlayerPlaying() ? pause : play);
        info.setActive(state.playerHasClips());
    }
    else if (isMixContext(state))
    {
        setTitle(info, state.isMixPlaying() ? pause : play);
        info.setActive(state.mixHasClips());
    }
    else
    {
        setTitle(info, play);
        info.setActive(false);
    }
}

// In the player each direction depends on its own neighbour track; in the mix both directions
// share one condition, that there are clips.
void applySkipRule(juce::ApplicationCommandInfo& info, CommandStateSource& state, bool forward)
{
    if (isPlayerContext(state))
        info.setActive(forward ? state.sourceHasNext() : state.sourceHasPrevious());
    else if (isMixContext(state))
        info.setActive(state.mixHasClips());
    else
        info.setActive(false);
}

void applyPauseUploadRule(juce::ApplicationCommandInfo& info, CommandStateSource& state)
{
    if (state.isPublishing())
    {
        setTitle(info, "menu_item_title_pause_upload");
        info.setActive(true);
        return;
    }
    setTitle(info, "menu_item_title_resume_upload");
    // A missing setting reads as 0 and leaves the command disabled; a stored value of 1 enables
    // it.
    info.setActive(settings::getUserSettings().getIntValue(settings::keys::publishLicense, 0) > 0);
}

// Both bounds are inclusive: (1, 1) asks for exactly one selected item, while 1 alone asks for at
// least one, as the default maximum of 1073741824 is in practice no limit. The pane is checked
// first because the count belongs to whichever pane has the focus.
bool selectionIn(CommandStateSource& state, std::initializer_list<Pane> panes, int minimum, int maximum = 1 << 30)
{
    if (!isOneOf(state.focusedPane(), panes))
        return false;
    const int count = state.focusedSelectionCount();
    return count >= minimum && count <= maximum;
}
} // namespace

void applyCommandStateRule(juce::ApplicationCommandInfo& info, CommandStateSource& state)
{
    switch (info.commandID)
    {
    // The cases return the result of a void call, which ends the rule in one statement; a case
    // that sets two things needs the first as a statement of its own.
    case editMix:
        return info.setActive(!state.isOpenMixNew());
    case newCaseFromSelection:
        return info.setActive(selectionIn(state, {Pane::caseList, Pane::computerTrackLibrary}, 1));
    case getInfo:
        return info.setActive(selectionIn(state, {Pane::caseList, Pane::computerTrackLibrary, Pane::mixPanel,
                                                  Pane::playList, Pane::computerMixLibrary, Pane::computerCaseLibrary},
                                          1));
    case revealFile:
        setTitle(info, "show_in_explorer");
        return info.setActive(
            selectionIn(state, {Pane::caseList, Pane::computerTrackLibrary, Pane::mixPanel, Pane::playList}, 1, 1));
    case importMusic:
    case importMusicFiles:
        return info.setActive(!state.isTrackLibraryImporting());
    case ejectDevice:
    case updateFirmware:
    case checkNewFirmware:
        return info.setActive(state.isDeviceConnected());
    case exportMixAudio:
        return info.setActive(state.openMixHasItems() && !state.isExportingMix());
    // This command and pitch show one setting from both sides, so exactly one of the two is
    // ticked.
    case timeStretch:
        return info.setTicked(state.isTimeStretchOn());
    case pitch:
        return info.setTicked(!state.isTimeStretchOn());
    case undo:
        return info.setActive(state.canUndo());
    case redo:
        return info.setActive(state.canRedo());
    case cut:
        return info.setActive(state.canCut());
    case copy:
        return info.setActive(state.canCopy());
    case paste:
        return info.setActive(state.canPaste());
    case deleteSelection:
        return info.setActive(state.canDeleteSelected());
    case playPause:
        return applyPlayRule(info, state);
    case next:
    case previous:
        return applySkipRule(info, state, info.commandID == next);
    case shuffle:
        // In the mix view shuffle is disabled but still shows its tick, so the setting stays
        // visible.
        info.setActive(!state.isMixViewShown());
        return info.setTicked(state.isShuffleOn());
    case publish:
        return info.setActive(!state.isPublishing());
    case signOut:
        return info.setActive(state.isSignedIn());
    case pauseUpload:
        return applyPauseUploadRule(info, state);
    case exportWithTracks:
        // An id of 0 counts as a selected mix; only negative ids mean none.
        return info.setActive(state.selectedComputerMixId() >= 0);
    // The title names the view the command leads to, not the one on screen.
    case changeView:
        return setTitle(info, state.isMixViewShown() ? "menu_item_title_change_to_player_view"
                                                     : "menu_item_title_change_to_mix_view");
    case showMixSleeve:
        setTitle(info, state.isMixSleeveShown() ? "menu_item_title_hide_mix_sleeve" : "menu_item_title_show_mix_sleeve");
        return info.setActive(state.isMixViewShown());
    case showPreviewMarkers:
        return setTitle(info, state.arePreviewMarkersShown() ? "menu_item_title_hide_preview_markers"
                                                             : "menu_item_title_show_preview_markers");
    default:
        return;
    }
}
