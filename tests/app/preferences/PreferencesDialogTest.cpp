// The preferences dialog through the scripted dialog layer, with the owners of its options as fakes
// (sequencers, library views) or real objects (stream processes, the iTunes import manager, the
// clips' normalisation switch, the language manager, the MEP-7000 marker on a folder device).
#include "app/commands/CommandTable.h"
#include "app/preferences/ITunesReimportChoice.h"
#include "app/preferences/PreferencesNativeDialog.h"
#include "exchange/mep7000/Compatibility.h"
#include "foundation/holders/GlobalParameterHolder.h"
#include "foundation/signals/ScopedConnection.h"
#include "tests/app/preferences/PreferenceLanguages.h"
#include "tests/app/preferences/PreferenceOwners.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace
{
using Dialog = PreferencesNativeDialog;

class PreferencesDialog : public testing::Test
{
protected:
    // Constructed first and destroyed last, so the owners are registered in the holder before a
    // test opens its first dialog.
    PreferenceOwners owners;
    PreferenceLanguages languages;
    RecordingMessageBoxes boxes;

    // Replaces whatever answers were queued with this one script and opens a new dialog, so the
    // boxes are read afresh from the owners on each call. The result is 1 after Save and 2 after a
    // cancel or a script that presses nothing.
    int run(DialogScript script)
    {
        boxes.answers = {std::move(script)};
        Dialog dialog(languages.manager);
        return dialog.runModalLoop();
    }
    // Reads a control as the last dialog left it, after the script's ticks and selections, not as
    // it opened. The at() throws for an id the dialog did not have.
    const FakeDialogWindow::Control& control(int id) { return boxes.lastDialogControls.at(id); }
};

// The owners' states in PreferenceOwners::state order, each switched.
std::vector<bool> flipped(std::vector<bool> state)
{
    // Iterating a std::vector<bool> yields temporary proxies, which a plain auto& cannot bind to;
    // auto&& can, and assigning through it changes the vector.
    for (auto&& value : state)
        value = !value;
    return state;
}
} // namespace

TEST_F(PreferencesDialog, EachBoxShowsItsOwnersStateAndEveryTextIsTranslated)
{
    owners.mixSequencer.autoScroll = false;
    owners.analysing = true;
    clipSwitches::useNormalization = false;
    owners.mixSequencer.stream.setVinylMode(true);
    owners.showingUnavailable = false;
    owners.lanes.shown = true;
    owners.iTunes.getSettings().lookForITunes = false;

    // The empty script touches nothing, so the controls checked below still show what the dialog
    // opened with.
    EXPECT_EQ(run(DialogScript()), 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "IDD_PREFERENCES_DIALOG");
    EXPECT_EQ(boxes.shown[0].title, "Preferences");
    const std::vector<std::pair<int, bool>> expected{{Dialog::autoScrollBox, false},   {Dialog::analysisBox, true},
                                                     {Dialog::normalizeBox, false},    {Dialog::vinylModeBox, true},
                                                     {Dialog::unavailableTracksBox, false},
                                                     {Dialog::previewMarkersBox, true}, {Dialog::iTunesBox, false}};
    for (const auto& [id, checked] : expected)
        EXPECT_EQ(control(id).checked, checked) << id;
    EXPECT_FALSE(control(Dialog::iTunesList).enabled) << "the iTunes list follows box 106";
    // The names come from the "language:" lines of the two files. Deutsch is row 0 and English row
    // 1, which is why the current language gives selection 1 and why the other tests select
    // languages by these numbers.
    EXPECT_EQ(control(Dialog::languageList).items, juce::StringArray({"Deutsch", "English"}));
    EXPECT_EQ(control(Dialog::languageList).selection, 1);
    // The English test file has no entry for these texts, so the key itself is what the list
    // shows.
    EXPECT_EQ(control(Dialog::iTunesList).items,
              juce::StringArray({"iTunes_option_always_ask", "iTunes_option_never_ask",
                                 "iTunes_option_always_update_tracks", "iTunes_option_always_update_all"}));
    EXPECT_EQ(control(Dialog::normalizeBox).text, "menu_item_title_normalize");
    EXPECT_EQ(control(Dialog::iTunesBox).text, "preferences_look_for_iTunes");
    EXPECT_EQ(control(Dialog::saveButton).text, "Save");
}

TEST_F(PreferencesDialog, CancelEscapeAndTheCloseBoxChangeNoOwner)
{
    owners.lanes.shown = true; // every box starts ticked, and the script unticks them all
    const auto before = owners.state();
    const auto everyBoxSwitched = [](DialogScript script) {
        for (const int id : {Dialog::autoScrollBox, Dialog::analysisBox, Dialog::normalizeBox, Dialog::vinylModeBox,
                             Dialog::unavailableTracksBox, Dialog::previewMarkersBox})
            script.check(id, false);
        // The iTunes list is changed before its box is unticked, because unticking disables the
        // list and a selection made after that does not take effect.
        return script.select(Dialog::iTunesList, 1).select(Dialog::languageList, 0).check(Dialog::iTunesBox, false);
    };
    int signals = 0;
    auto& languageChanged = GlobalParameterHolder::getInstance()->getLanguageChangedSignal();
    // The signal belongs to a global holder while the handler refers to a local counter, so the
    // connection must end with this test; the scoped connection sees to that.
    const lite::signals::ScopedConnection connection = languageChanged.connect(
        [&](const juce::String&) { ++signals; });
    // Cancel presses 2; Escape and the close box reach the dialog as 2 without a press.
    for (auto script : {everyBoxSwitched(DialogScript()).press(Dialog::cancelButton), everyBoxSwitched(DialogScript())})
    {
        EXPECT_EQ(run(script), 2);
        EXPECT_EQ(owners.state(), before);
        // Counts calls to the setter, so it also catches a dialog that writes back an unchanged
        // value, which comparing the states would miss.
        EXPECT_EQ(owners.lanes.changes, 0);
    }
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(languages.manager.getCurrentLanguage(), "English");
}

TEST_F(PreferencesDialog, SaveSetsEveryOwnerToItsBox)
{
    owners.iTunes.getSettings().importTracks = false; // with ask on, "always ask" keeps both flags
    const auto before = owners.state();
    auto script = DialogScript();
    // The indices are positions in PreferenceOwners::state. Position 4, the player's vinyl mode,
    // is left out because it has no box of its own: the vinyl box sets both sequencers.
    for (const auto& [id, on] : std::vector<std::pair<int, bool>>{{Dialog::autoScrollBox, !before[0]},
                                                                  {Dialog::analysisBox, !before[1]},
                                                                  {Dialog::normalizeBox, !before[2]},
                                                                  {Dialog::vinylModeBox, !before[3]},
                                                                  {Dialog::unavailableTracksBox, !before[5]},
                                                                  {Dialog::previewMarkersBox, !before[6]}})
        script.check(id, on);
    EXPECT_EQ(run(script.press(Dialog::saveButton)), 1);
    // Flipping position 4 as well is right only because both streams are built alike and start in
    // the same vinyl mode.
    auto expected = flipped(before);
    // Keeps the seven flipped options at 0 to 6 and drops the flipped iTunes flags at 7 to 10; the
    // next line puts back those four as they were before, making eleven again.
    expected.resize(7); // the iTunes flags stay: look for iTunes on, "always ask" kept
    expected.insert(expected.end(), before.begin() + 7, before.end());
    EXPECT_EQ(owners.state(), expected);
}

TEST_F(PreferencesDialog, VinylModeShownFromTheMixSequencerAppliesToBothSequencers)
{
    // The two streams disagree on purpose: the box shows the mix sequencer's off, and saving
    // without touching it must still turn the player's on into off.
    owners.mixSequencer.stream.setVinylMode(false);
    owners.playerSequencer.stream.setVinylMode(true);
    EXPECT_EQ(run(DialogScript().press(Dialog::saveButton)), 1);
    EXPECT_FALSE(control(Dialog::vinylModeBox).checked);
    EXPECT_FALSE(owners.mixSequencer.stream.isVinylMode());
    EXPECT_FALSE(owners.playerSequencer.stream.isVinylMode()) << "the player follows the box";

    EXPECT_EQ(run(DialogScript().check(Dialog::vinylModeBox, true).press(Dialog::saveButton)), 1);
    EXPECT_TRUE(owners.mixSequencer.stream.isVinylMode());
    EXPECT_TRUE(owners.playerSequencer.stream.isVinylMode());
}

TEST_F(PreferencesDialog, TheITunesChoiceTableHoldsBothWays)
{
    struct Flags
    {
        bool ask, tracks, playlists;
        int shownIndex;
    };
    // Every combination of the three flags and the row it selects.
    const std::vector<Flags> shown{{true, false, false, 0},  {true, true, true, 0},   {true, false, true, 0},
                                   {true, true, false, 0},   {false, false, true, 0}, {false, false, false, 1},
                                   {false, true, false, 2},  {false, true, true, 3}};
    auto& settings = owners.iTunes.getSettings();
    // Leaves lookForITunes alone, which stays on from the owners' constructor, so the list is
    // enabled in every run below.
    const auto setFlags = [&](bool ask, bool tracks, bool playlists) {
        settings.askForReimport = ask;
        settings.importTracks = tracks;
        settings.importPlaylists = playlists;
    };
    // With ask on, row 0 is shown whatever the other two flags say. With ask off, neither flag
    // gives row 1, tracks alone row 2 and both row 3; playlists alone has no row of its own and
    // falls back to row 0.
    for (const auto& row : shown)
    {
        setFlags(row.ask, row.tracks, row.playlists);
        // Nothing is pressed, so the flags are only read here and not written back.
        run(DialogScript());
        EXPECT_EQ(control(Dialog::iTunesList).selection, row.shownIndex)
            << row.ask << row.tracks << row.playlists;
    }

    // Save with each index, from flags of another row: ask, tracks, playlists afterwards.
    const std::vector<std::vector<bool>> saved{{true, false, true}, {false, false, false}, {false, true, false},
                                               {false, true, true}};
    for (int index = 0; index < iTunesReimportChoice::count; ++index)
    {
        // The ask flag starts opposite to the value each index must save. For index 0 the flags
        // are false, false, true, which already shows row 0, yet Save must turn ask on and keep
        // the other two. For index 2 they go from true, false, true to false, true, false, so all
        // three change.
        setFlags(index != 0, false, true);
        EXPECT_EQ(run(DialogScript().select(Dialog::iTunesList, index).press(Dialog::saveButton)), 1);
        EXPECT_EQ((std::vector<bool>{settings.askForReimport, settings.importTracks, settings.importPlaylists}),
                  saved[static_cast<size_t>(index)])
            << "index " << index;
        EXPECT_TRUE(settings.lookForITunes);
    }
}

TEST_F(PreferencesDialog, UncheckingTheITunesBoxDisablesTheListAndSaveKeepsTheThreeFlags)
{
    auto& settings = owners.iTunes.getSettings();
    // Both import flags are still on from the owners' constructor, so turning ask off selects row
    // 3.
    settings.askForReimport = false; // "always update everything"
    // The order matters: the box is unticked first, so the list is already disabled when the
    // script selects "never ask", and the selection stays where it was.
    EXPECT_EQ(run(DialogScript()
                      .check(Dialog::iTunesBox, false)
                      .select(Dialog::iTunesList, iTunesReimportChoice::neverAsk)
                      .press(Dialog::saveButton)),
              1);
    EXPECT_FALSE(control(Dialog::iTunesList).enabled);
    EXPECT_EQ(control(Dialog::iTunesList).selection, iTunesReimportChoice::alwaysUpdateAll);
    EXPECT_FALSE(settings.lookForITunes);
    // Had "never ask" been applied, all three flags would be false.
    EXPECT_EQ((std::vector<bool>{settings.askForReimport, settings.importTracks, settings.importPlaylists}),
              (std::vector<bool>{false, true, true}));

    // The previous save turned lookForITunes off, so this dialog opens with the box unticked and
    // the list disabled until the script ticks it.
    EXPECT_EQ(run(DialogScript().check(Dialog::iTunesBox, true)), 2);
    EXPECT_TRUE(control(Dialog::iTunesList).enabled) << "ticking it again enables the list";
}

TEST_F(PreferencesDialog, OnlyAnotherLanguageIsSentOnceAndTheMenusFollowIt)
{
    juce::StringArray sent;
    auto commands = buildCommandTable();
    auto& languageChanged = GlobalParameterHolder::getInstance()->getLanguageChangedSignal();
    // The table is rebuilt only in this handler, so the German title checked at the end requires
    // the new mappings to be in place before the signal is sent.
    const lite::signals::ScopedConnection connection = languageChanged.connect(
        [&](const juce::String& name) {
            sent.add(name);
            commands = buildCommandTable(); // as the main component rebuilds its command table
        });
    // Captures the table by reference, so each call looks in the latest one. Without the command
    // it returns an empty string, which fails the comparisons.
    const auto newMixTitle = [&] {
        for (const auto& command : commands)
            if (command.id == 0x2000)
                return command.shortName;
        return juce::String();
    };
    EXPECT_EQ(newMixTitle(), "New Mix");

    EXPECT_EQ(run(DialogScript().select(Dialog::languageList, 1).press(Dialog::saveButton)), 1);
    EXPECT_TRUE(sent.isEmpty()) << "English was already in use";

    EXPECT_EQ(run(DialogScript().select(Dialog::languageList, 0).press(Dialog::saveButton)), 1);
    // Comparing the whole array checks both the name and that it was sent just once.
    EXPECT_EQ(sent, juce::StringArray("Deutsch"));
    EXPECT_EQ(languages.manager.getCurrentLanguage(), "Deutsch");
    EXPECT_EQ(newMixTitle(), "Neuer Mix");
}

TEST_F(PreferencesDialog, MissingOwnersShowUntickedBoxesAndAreLeftOutOnSave)
{
    // This has to follow the fixture's construction, which registered the owners. The iTunes
    // manager and the normalisation switch are not registered there and remain available.
    auto& holder = *VantrelleHolder::getInstance();
    holder.setMixSequencerComponent(nullptr);
    holder.setPlayerSequencerComponent(nullptr);
    holder.setComputerLibraryHolderComponent(nullptr);
    EXPECT_EQ(run(DialogScript().check(Dialog::autoScrollBox, true).press(Dialog::saveButton)), 1);
    // The other four boxes stay unticked as they opened; auto scroll is ticked because the script
    // did so, even with no sequencer behind it.
    for (const int id : {Dialog::autoScrollBox, Dialog::analysisBox, Dialog::vinylModeBox,
                         Dialog::unavailableTracksBox, Dialog::previewMarkersBox})
        EXPECT_EQ(control(id).checked, id == Dialog::autoScrollBox) << id;
    EXPECT_TRUE(owners.mixSequencer.autoScroll);
}

namespace
{
// The preferences with a folder device (a removable volume carrying the device folder) or without.
class PreferencesMep7000 : public DeviceFixture
{
protected:
    PreferenceOwners owners;
    PreferenceLanguages languages;
    RecordingMessageBoxes boxes;

    // Adds the Save press after the caller's steps, so the ticks are made before the dialog ends.
    // Each call opens a new dialog, which reads the marker again.
    void save(DialogScript script)
    {
        boxes.answers = {std::move(script.press(Dialog::saveButton))};
        Dialog dialog(languages.manager);
        EXPECT_EQ(dialog.runModalLoop(), 1);
    }

    // Lists files and folders at every depth by relative path, sorted because directory iteration
    // promises no order. Only names are compared, so a change inside a file would not show.
    static juce::StringArray listing(const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFilesAndDirectories))
            names.add(entry.getFile().getRelativePathFrom(folder));
        names.sort(false);
        return names;
    }
};
} // namespace

TEST_F(PreferencesMep7000, WithoutADeviceTheBoxIsDisabledAndSaveLeavesTheFolderAlone)
{
    // A fixed volume carrying the device folder is no device.
    const auto root = mountDevice("fixed", deviceSystemXml(), osal::DriveKind::fixed);
    const auto before = listing(root);
    save(DialogScript().check(Dialog::mep7000Box, true));
    // The script's tick has no effect on the disabled box, so it is still unticked after Save.
    EXPECT_FALSE(boxes.lastDialogControls.at(Dialog::mep7000Box).enabled);
    EXPECT_FALSE(boxes.lastDialogControls.at(Dialog::mep7000Box).checked);
    EXPECT_EQ(listing(root), before);
}

TEST_F(PreferencesMep7000, TickingCreatesTheMarkerAndUntickingRemovesIt)
{
    const auto root = mountDevice("device");
    const auto marker = root.getChildFile(".Vantrelle/._mep_7000_compatible");
    save(DialogScript().check(Dialog::mep7000Box, true));
    EXPECT_TRUE(boxes.lastDialogControls.at(Dialog::mep7000Box).enabled);
    EXPECT_TRUE(marker.existsAsFile());

    // Saves without touching the box: it must open ticked, since Save applies whatever it shows
    // and an unticked one would remove the marker.
    save(DialogScript());
    EXPECT_TRUE(boxes.lastDialogControls.at(Dialog::mep7000Box).checked) << "shown from the marker";
    EXPECT_TRUE(marker.existsAsFile());

    save(DialogScript().check(Dialog::mep7000Box, false));
    EXPECT_FALSE(marker.exists());
}

// The dialog's window, where the device's volume goes away once the dialog has opened.
class DeviceLeavingWindow : public FakeDialogWindow
{
public:
    DeviceLeavingWindow(const DialogResource& resource, juce::NativeDialog& dialog, DialogScript script,
                        std::function<void()> leave)
        : FakeDialogWindow(resource, dialog, std::move(script)), leave(std::move(leave))
    {
    }
    // The dialog has already been set up for the device by now; the volume goes before the
    // script's first step, so both the tick and Save happen without it.
    int runModal() override
    {
        leave();
        return FakeDialogWindow::runModal();
    }

private:
    std::function<void()> leave;
};

TEST_F(PreferencesMep7000, ADeviceThatLeavesWhileTheDialogIsOpenIsLetGoOnSave)
{
    const auto root = mountDevice("device");
    Dialog dialog(languages.manager);
    // This window is passed to the dialog directly through runInWindow, so the recording message
    // boxes and their queued answers play no part here.
    DeviceLeavingWindow window(*findDialogResource("IDD_PREFERENCES_DIALOG"), dialog,
                               DialogScript()
                                   .check(Dialog::mep7000Box, true)
                                   .check(Dialog::unavailableTracksBox, false)
                                   .press(Dialog::saveButton),
                               [&] { mounts.unmount(root.getFullPathName()); });
    EXPECT_EQ(dialog.runInWindow(window), 1);
    EXPECT_FALSE(root.getChildFile(".Vantrelle/._mep_7000_compatible").exists());
    // This option starts out on, so finding it off proves that Save went on past the missing
    // device.
    EXPECT_FALSE(owners.showingUnavailable) << "the options after it are still applied";
}
