// The state rules of the main window's commands over a main window made of plain answers.
#include "app/commands/CommandIds.h"
#include "app/commands/CommandStateRules.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace commandids;
using Pane = CommandStateSource::Pane;

// Answers every question from a field; by default nothing is focused, selected, running or possible.
struct FakeCommandState : CommandStateSource
{
    // With Pane::none the rows expect play and next to stay disabled even when there are clips and
    // a next track, so a row for an active transport command has to set a pane first.
    Pane pane = Pane::none;
    // This counts the selection of whichever pane is focused, so a row sets it together with pane.
    // reveal_file is active at exactly 1 and disabled at 2, while get_info is also expected active
    // with 3.
    int selected = 0;
    // The player's source need not be the focused pane. The rows for a list that is the source set
    // both to the same pane; those for a list that is not leave this one at none and expect a
    // disabled command.
    Pane playerSource = Pane::none;
    // mixView is the one flag that starts as true, so a row that says nothing about the view runs
    // in the mix view. A row such as "shuffle in the player view" has to turn it off itself.
    bool hasNext = false, hasPrevious = false, playerPlaying = false, playerClips = false, mixPlaying = false,
         mixClips = false, mixNew = false, mixItems = false, exporting = false, importing = false,
         device = false, stretch = false, undoable = false, redoable = false, cuttable = false, copyable = false,
         pastable = false, deletable = false, mixView = true, shuffleOn = false, publishing = false,
         signedIn = false, sleeve = false, markers = false;
    // -1 stands for no selected mix, and 0 is a real id: export_with_tracks is expected disabled
    // at -1 and active at 0.
    juce::int64 selectedMix = -1;

    Pane focusedPane() override { return pane; }
    int focusedSelectionCount() override { return selected; }
    // The comparison allows one source at a time. Asked about Pane::none, it answers true while no
    // source is set.
    bool isCurrentPlayerSource(Pane candidate) override { return candidate == playerSource; }
    // Next and previous have separate answers: a case list with hasNext alone expects next active
    // and previous disabled. The mix panel goes by mixHasClips instead, so previous is active
    // there without hasPrevious.
    bool sourceHasNext() override { return hasNext; }
    bool sourceHasPrevious() override { return hasPrevious; }
    // The focused pane decides whose playing state gives the title. The player panel's row sets
    // this one and the play list's row sets isMixPlaying, and both expect the pause title.
    bool isPlayerPlaying() override { return playerPlaying; }
    // In the rows the player's clips make play active for the player panel and for a track library
    // that is the source. The play list goes by the mix's clips.
    bool playerHasClips() override { return playerClips; }
    bool isMixPlaying() override { return mixPlaying; }
    bool mixHasClips() override { return mixClips; }
    // edit_mix is expected disabled while this is true and active for a stored mix.
    bool isOpenMixNew() override { return mixNew; }
    // The Ogg export needs two answers at once: the mix has items and no export is under way. With
    // mixItems and exporting both true the command is disabled.
    bool openMixHasItems() override { return mixItems; }
    bool isExportingMix() override { return exporting; }
    // One answer disables import_music and import_music_files alike.
    bool isTrackLibraryImporting() override { return importing; }
    // Eject is tried with and without a device. The two firmware commands are tried in one state
    // each: update_firmware without a device, disabled, and check_new_firmware with one, active.
    bool isDeviceConnected() override { return device; }
    // True ticks time stretch and leaves pitch without a tick; false ticks pitch. Both commands
    // stay active either way.
    bool isTimeStretchOn() override { return stretch; }
    // The edit commands from here to canDeleteSelected have an answer each, and each is tried in
    // one state: undo, cut, paste and delete as possible, redo and copy as impossible.
    bool canUndo() override { return undoable; }
    bool canRedo() override { return redoable; }
    bool canCut() override { return cuttable; }
    bool canCopy() override { return copyable; }
    bool canPaste() override { return pastable; }
    bool canDeleteSelected() override { return deletable; }
    // Shuffle is active outside the mix view and the sleeve command inside it. change_view is
    // active in both and takes the name of the view it would change to.
    bool isMixViewShown() override { return mixView; }
    // A tick does not depend on the command being active: with shuffle on in the mix view the
    // command is disabled and still ticked.
    bool isShuffleOn() override { return shuffleOn; }
    // True disables publish and, in the same state, makes pause_upload active under its pause
    // title.
    bool isPublishing() override { return publishing; }
    bool isSignedIn() override { return signedIn; }
    juce::int64 selectedComputerMixId() override { return selectedMix; }
    // A sleeve that is shown gives the hide title. In the player view the command is disabled but
    // still carries the show title.
    bool isMixSleeveShown() override { return sleeve; }
    bool arePreviewMarkersShown() override { return markers; }
};

// A row sets up a state, names a command and gives the three things a rule may change: whether it
// is active, whether it is ticked, and its title.
struct RuleCase
{
    const char* what;
    int command;
    // This sets only what differs from the defaults of FakeCommandState, so a row with an empty
    // lambda tests the defaults themselves.
    std::function<void(FakeCommandState&)> arrange;
    bool active;
    bool ticked;
    const char* title; // null: the table's title stays
};

// clang-format off
const RuleCase cases[] = {
    {"a command without a rule", about, [](auto&) {}, true, false, nullptr},
    {"edit_mix of a stored mix", editMix, [](auto&) {}, true, false, nullptr},
    {"edit_mix of a new mix", editMix, [](auto& s) { s.mixNew = true; }, false, false, nullptr},
    {"new case from two tracks of the library", newCaseFromSelection, [](auto& s) { s.pane = Pane::computerTrackLibrary; s.selected = 2; }, true, false, nullptr},
    {"new case from the play list", newCaseFromSelection, [](auto& s) { s.pane = Pane::playList; s.selected = 2; }, false, false, nullptr},
    {"get_info in the case list with a selection", getInfo, [](auto& s) { s.pane = Pane::caseList; s.selected = 1; }, true, false, nullptr},
    {"get_info in the mix panel with a play-list row", getInfo, [](auto& s) { s.pane = Pane::mixPanel; s.selected = 3; }, true, false, nullptr},
    {"get_info in the mix library with a mix", getInfo, [](auto& s) { s.pane = Pane::computerMixLibrary; s.selected = 1; }, true, false, nullptr},
    {"get_info in the case library with a case", getInfo, [](auto& s) { s.pane = Pane::computerCaseLibrary; s.selected = 1; }, true, false, nullptr},
    {"get_info in the player view with nothing selected", getInfo, [](auto& s) { s.pane = Pane::playerPanel; s.mixView = false; }, false, false, nullptr},
    {"reveal_file with exactly one track", revealFile, [](auto& s) { s.pane = Pane::computerTrackLibrary; s.selected = 1; }, true, false, "show_in_explorer"},
    {"reveal_file with two tracks", revealFile, [](auto& s) { s.pane = Pane::computerTrackLibrary; s.selected = 2; }, false, false, "show_in_explorer"},
    {"reveal_file in the mix library", revealFile, [](auto& s) { s.pane = Pane::computerMixLibrary; s.selected = 1; }, false, false, "show_in_explorer"},
    {"reveal_file in the player view with nothing selected", revealFile, [](auto& s) { s.pane = Pane::playerPanel; }, false, false, "show_in_explorer"},
    {"import_music while importing", importMusic, [](auto& s) { s.importing = true; }, false, false, nullptr},
    {"import_music_files while importing", importMusicFiles, [](auto& s) { s.importing = true; }, false, false, nullptr},
    {"eject without a device", ejectDevice, [](auto&) {}, false, false, nullptr},
    {"eject with a device", ejectDevice, [](auto& s) { s.device = true; }, true, false, nullptr},
    {"update_firmware without a device", updateFirmware, [](auto&) {}, false, false, nullptr},
    {"check_new_firmware with a device", checkNewFirmware, [](auto& s) { s.device = true; }, true, false, nullptr},
    {"Ogg export of an empty mix", exportMixAudio, [](auto&) {}, false, false, nullptr},
    {"Ogg export of a mix with items", exportMixAudio, [](auto& s) { s.mixItems = true; }, true, false, nullptr},
    {"Ogg export while exporting", exportMixAudio, [](auto& s) { s.mixItems = s.exporting = true; }, false, false, nullptr},
    {"time stretch ticked", timeStretch, [](auto& s) { s.stretch = true; }, true, true, nullptr},
    {"pitch ticked without time stretch", pitch, [](auto&) {}, true, true, nullptr},
    {"pitch not ticked with time stretch", pitch, [](auto& s) { s.stretch = true; }, true, false, nullptr},
    {"undo", undo, [](auto& s) { s.undoable = true; }, true, false, nullptr},
    {"redo", redo, [](auto&) {}, false, false, nullptr},
    {"cut", cut, [](auto& s) { s.cuttable = true; }, true, false, nullptr},
    {"copy", copy, [](auto&) {}, false, false, nullptr},
    {"paste", paste, [](auto& s) { s.pastable = true; }, true, false, nullptr},
    {"delete", deleteSelection, [](auto& s) { s.deletable = true; }, true, false, nullptr},
    {"play with nothing focused", playPause, [](auto& s) { s.mixClips = s.playerClips = true; }, false, false, "menu_item_title_play"},
    {"play in the player panel while playing", playPause, [](auto& s) { s.pane = Pane::playerPanel; s.playerPlaying = s.playerClips = true; }, true, false, "menu_item_title_pause"},
    {"play in the track library that is the source", playPause, [](auto& s) { s.pane = s.playerSource = Pane::computerTrackLibrary; s.playerClips = true; }, true, false, "menu_item_title_play"},
    {"play in the track library that is not the source", playPause, [](auto& s) { s.pane = Pane::computerTrackLibrary; s.playerClips = true; }, false, false, "menu_item_title_play"},
    {"play in the play list while the mix plays", playPause, [](auto& s) { s.pane = Pane::playList; s.mixPlaying = s.mixClips = true; }, true, false, "menu_item_title_pause"},
    {"play in the mix panel without clips", playPause, [](auto& s) { s.pane = Pane::mixPanel; }, false, false, "menu_item_title_play"},
    {"the space bar's play has no rule", playPauseBySpace, [](auto&) {}, true, false, nullptr},
    {"next in the case list that is the source", next, [](auto& s) { s.pane = s.playerSource = Pane::caseList; s.hasNext = true; }, true, false, nullptr},
    {"previous in the case list that is the source", previous, [](auto& s) { s.pane = s.playerSource = Pane::caseList; s.hasNext = true; }, false, false, nullptr},
    {"next in the case list that is not the source", next, [](auto& s) { s.pane = Pane::caseList; s.hasNext = true; s.mixClips = true; }, false, false, nullptr},
    {"previous in the mix panel with clips", previous, [](auto& s) { s.pane = Pane::mixPanel; s.mixClips = true; }, true, false, nullptr},
    {"next with nothing focused", next, [](auto& s) { s.hasNext = s.mixClips = true; }, false, false, nullptr},
    {"shuffle in the mix view", shuffle, [](auto& s) { s.shuffleOn = true; }, false, true, nullptr},
    {"shuffle in the player view", shuffle, [](auto& s) { s.mixView = false; }, true, false, nullptr},
    {"publish while publishing", publish, [](auto& s) { s.publishing = true; }, false, false, nullptr},
    {"sign out when signed in", signOut, [](auto& s) { s.signedIn = true; }, true, false, nullptr},
    {"sign out when not signed in", signOut, [](auto&) {}, false, false, nullptr},
    {"pause upload while publishing", pauseUpload, [](auto& s) { s.publishing = true; }, true, false, "menu_item_title_pause_upload"},
    {"resume upload without a licence", pauseUpload, [](auto&) {}, false, false, "menu_item_title_resume_upload"},
    {"export with tracks without a selected mix", exportWithTracks, [](auto&) {}, false, false, nullptr},
    {"export with tracks with mix 0 selected", exportWithTracks, [](auto& s) { s.selectedMix = 0; }, true, false, nullptr},
    {"change view in the mix view", changeView, [](auto&) {}, true, false, "menu_item_title_change_to_player_view"},
    {"change view in the player view", changeView, [](auto& s) { s.mixView = false; }, true, false, "menu_item_title_change_to_mix_view"},
    {"sleeve shown", showMixSleeve, [](auto& s) { s.sleeve = true; }, true, false, "menu_item_title_hide_mix_sleeve"},
    {"sleeve in the player view", showMixSleeve, [](auto& s) { s.mixView = false; }, false, false, "menu_item_title_show_mix_sleeve"},
    {"preview markers shown", showPreviewMarkers, [](auto& s) { s.markers = true; }, true, false, "menu_item_title_hide_preview_markers"},
    {"preview markers hidden", showPreviewMarkers, [](auto&) {}, true, false, "menu_item_title_show_preview_markers"},
};
// clang-format on

juce::ApplicationCommandInfo applied(int command, FakeCommandState& state)
{
    // Without flags a command counts as active and unticked, so a command that has no rule, such
    // as about, comes out as true, false and with its title unchanged.
    juce::ApplicationCommandInfo info(command);
    // No rule produces this title, so the test can tell a title that was left alone from one that
    // was set.
    info.setInfo("table title", "table title", "General", 0);
    // The rule has to run after setInfo, which would overwrite the title and the flags it sets.
    applyCommandStateRule(info, state);
    return info;
}
} // namespace

TEST(CommandStateRules, EachRuleFollowsTheWindowsState)
{
    for (const RuleCase& rule : cases)
    {
        // The row's text goes into each failure message; the expectations below are the same lines
        // for all rows and could not say which one failed.
        SCOPED_TRACE(rule.what);
        // The state is new for each row, so nothing that one row arranges reaches the next.
        FakeCommandState state;
        rule.arrange(state);
        const auto info = applied(rule.command, state);
        // JUCE stores the opposite of active, so a cleared isDisabled flag has to match true.
        EXPECT_EQ((info.flags & juce::ApplicationCommandInfo::isDisabled) == 0, rule.active);
        EXPECT_EQ((info.flags & juce::ApplicationCommandInfo::isTicked) != 0, rule.ticked);
        // reveal_file must show "show_in_explorer" in each of its rows, active or not, while a row
        // with a null title must still carry "table title".
        EXPECT_EQ(info.shortName, rule.title != nullptr ? juce::String(rule.title) : juce::String("table title"));
    }
}

TEST(CommandStateRules, AStoredPublicationLicenceOffersTheResume)
{
    // The licence is read from the user settings and not from CommandStateSource, so the table's
    // rows cannot arrange it. The row "resume upload without a licence" uses the same default
    // state and expects the command disabled.
    settings::getUserSettings().setValue(settings::keys::publishLicense, 7);
    FakeCommandState state;
    // Nothing is being published in the default state, so the title is the resume one with or
    // without a licence; the stored value only makes the command active.
    const auto info = applied(pauseUpload, state);
    // The value is taken out again because the settings are shared between tests: left behind, it
    // would enable the command in the row that expects it disabled.
    settings::getUserSettings().removeValue(settings::keys::publishLicense);
    settings::closeUserSettings();
    EXPECT_EQ(info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    EXPECT_EQ(info.shortName, "menu_item_title_resume_upload");
}
