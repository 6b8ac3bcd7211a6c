// The main window's command table and menus, in a test language whose shortcut keys are the upper-case
// first letter of their key's suffix ("menu_item_shortcut_show_file" is "S").
#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"
#include "app/commands/MenuLayout.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace commandids;

// A row is matched with the built table by position, so the order here counts. Either shortcut
// names a language key, or it is null and keyCode holds the key itself.
struct ExpectedCommand
{
    int id;
    // This is the part after "menu_item_title_". It need not equal the shortcut's suffix: 0x200c
    // has the title reveal_file and the shortcut show_file.
    const char* title;
    const char* shortcut; // null: a fixed key
    int keyCode;          // for a fixed key
    // These are JUCE's own flag bits and go straight into ModifierKeys: 6 is ctrl with alt, 3 is
    // ctrl with shift. The rows new_mix, new_case and new_case_from_selection share the shortcut
    // new_mix and are told apart only here, by 6, 2 and 3.
    int modifiers;        // 1 shift, 2 ctrl, 4 alt
};

// clang-format off
const ExpectedCommand expectedTable[] = {
    {0x2000, "new_mix", "new_mix", 0, 6}, {0x2002, "open_mix", "open_mix", 0, 2},
    {0x2003, "save_mix", "save_mix", 0, 2}, {0x2004, "save_mix_as", "save_mix_as", 0, 2},
    {0x2005, "export_mix", "export_mix", 0, 2}, {0x2006, "import_mix", "import_mix", 0, 2},
    {0x2007, "rename_mix", "rename_mix", 0, 2}, {0x2009, "new_case_from_selection", "new_mix", 0, 3},
    {0x200b, "get_info", "get_info", 0, 2}, {0x200c, "reveal_file", "show_file", 0, 2},
    {0x2409, "quit", "quit", 0, 2}, {0x2407, "import_with_tracks", "import_with_tracks", 0, 2},
    {0x2406, "export_with_tracks", "export_with_tracks", 0, 2}, {0x2408, "show_test_dialogs", "show_test_dialogs", 0, 2},
    {0x200f, "eject_vant", "eject_vant", 0, 2}, {0x2001, "edit_mix", "edit_mix", 0, 2},
    {0x2008, "new_case", "new_mix", 0, 2}, {0x200d, "import_music", "import_music", 0, 2},
    {0x200e, "import_music_files", "import_music_files", 0, 2}, {0x2011, "export_mix", "export_mix", 0, 2},
    {0x2012, "update_firmware", "update_firmware", 0, 2}, {0x2100, "timestretch", "timestretch", 0, 2},
    {0x2101, "pitch", "pitch", 0, 2}, {0x2102, "undo", "undo", 0, 2}, {0x2103, "redo", "redo", 0, 2},
    {0x2104, "cut", "cut", 0, 2}, {0x2105, "copy", "copy", 0, 2}, {0x2106, "paste", "paste", 0, 2},
    {0x2107, "delete", "delete", 0, 2}, {0x2108, "select_all", "select_all", 0, 2},
    {0x2109, "select_none", "select_none", 0, 3}, {0x210a, "play_pause", "play_pause", 0, 2},
    {0x2410, "play_pause", nullptr, 32, 0}, {0x210b, "next", nullptr, juce::KeyPress::rightKey, 2},
    {0x210c, "previous", nullptr, juce::KeyPress::leftKey, 2}, {0x2301, "publish", "publish", 0, 2},
    {0x2302, "signout", "signout", 0, 2}, {0x2303, "pause_upload", "pause_resume", 0, 2},
    {0x2202, "preferences", "preferences", 0, 2}, {0x210d, "shuffle", "shuffle", 0, 2},
    {0x2402, "web", "web", 0, 2}, {0x2404, "update_software", "update_software", 0, 2},
    {0x2405, "check_new_firmware", "check_new_firmware", 0, 2}, {0x2403, "about", "about", 0, 2},
    {0x240a, "change_view", "change_view", 0, 2}, {0x240b, "show_mix_sleeve", "show_mix_sleeve", 0, 2},
    {0x240c, "show_preview_markers", "show_preview_markers", 0, 2}, {0x2304, "window_minimize", "window_minimize", 0, 2},
    {0x240d, "show_current_track", "show_current_track", 0, 2}, {0x240e, "volume_up", nullptr, juce::KeyPress::upKey, 2},
    {0x240f, "volume_down", nullptr, juce::KeyPress::downKey, 2},
};
// clang-format on

juce::String shortcutLetter(const juce::String& suffix)
{
    // One letter is shared by many commands in this language, such as save_mix and select_all on
    // ctrl+S. The tests that use it look at one command at a time, so this does not disturb them.
    return suffix.substring(0, 1).toUpperCase();
}

class CommandTableTest : public testing::Test
{
protected:
    // Titles translate to "T:" + suffix; every shortcut but leftOut translates to its letter.
    void installTestLanguage(const juce::String& leftOut = {})
    {
        // LocalisedStrings reads the text as it would a language file: a language line, then
        // quoted pairs. A suffix used by two rows, such as export_mix, writes the same pair twice
        // with the same value.
        juce::String text = "language: test\n";
        for (const auto& row : expectedTable)
        {
            text << "\"menu_item_title_" << row.title << "\" = \"T:" << row.title << "\"\n";
            // A shortcut that is left out gets no line at all, so looking it up gives back its
            // key. Rows with a fixed key have no shortcut text to write.
            if (row.shortcut != nullptr && leftOut != row.shortcut)
                text << "\"menu_item_shortcut_" << row.shortcut << "\" = \"" << shortcutLetter(row.shortcut) << "\"\n";
        }
        for (const char* menu : {"file", "edit", "view", "controls", "community", "help"})
            text << "\"osx_menu_" << menu << "\" = \"M:" << menu << "\"\n";
        // JUCE takes ownership of the new mappings and deletes the earlier ones. They hold for the
        // whole process until TearDown removes them.
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(text, false));
    }
    void TearDown() override
    {
        // The language and the settings outlive a test, so both are reset here, which gtest also
        // does after an ASSERT has ended the test early.
        juce::LocalisedStrings::setCurrentMappings(nullptr);
        settings::closeUserSettings();
    }

    static juce::ApplicationCommandInfo infoOf(const std::vector<CommandDescriptor>& table, int id)
    {
        juce::ApplicationCommandInfo info(id);
        // An ASSERT is not possible here, as it needs a function that returns void; a missing
        // command is reported and the test goes on.
        EXPECT_TRUE(fillCommandInfo(table, id, info));
        return info;
    }
};
} // namespace

TEST_F(CommandTableTest, TheFiftyOneCommandsCarryTheirTitlesAndKeysInTableOrder)
{
    // The language has to be installed before the table is built, because the shortcut letters are
    // taken from it at that moment.
    installTestLanguage();
    const auto table = buildCommandTable();
    const auto ids = commandIdsOf(table);
    // The test stops here when the sizes differ, since the loop reads expectedTable with the index
    // of the built table.
    ASSERT_EQ(ids.size(), static_cast<int>(std::size(expectedTable)));
    ASSERT_EQ(ids.size(), 51);
    for (int index = 0; index < ids.size(); ++index)
    {
        const ExpectedCommand& expected = expectedTable[index];
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(ids[index], expected.id);
        const auto info = infoOf(table, expected.id);
        EXPECT_EQ(info.shortName, juce::String("T:") + expected.title);
        EXPECT_EQ(info.description, info.shortName);
        EXPECT_EQ(info.categoryName, "General");
        // The table itself disables and ticks nothing; that is left to applyCommandStateRule.
        EXPECT_EQ(info.flags, 0);
        // Each command has exactly one key, which is made sure of before the first one is read.
        ASSERT_EQ(info.defaultKeypresses.size(), 1);
        const juce::KeyPress key = info.defaultKeypresses[0];
        // For 0x200c the letter comes from show_file, so the key must be ctrl+S. The 0 at the end
        // leaves the text character open, and JUCE's comparison lets that match any character.
        if (expected.shortcut != nullptr)
            EXPECT_EQ(key, juce::KeyPress(shortcutLetter(expected.shortcut)[0], juce::ModifierKeys(expected.modifiers), 0));
        else
            EXPECT_EQ(key, juce::KeyPress(expected.keyCode, juce::ModifierKeys(expected.modifiers), 0));
        EXPECT_EQ(key.getModifiers().getRawFlags(), expected.modifiers);
    }
    // An id outside the table must be refused. infoOf cannot be used for this, because it expects
    // success.
    juce::ApplicationCommandInfo unknown(0x1234);
    EXPECT_FALSE(fillCommandInfo(table, 0x1234, unknown));
}

TEST_F(CommandTableTest, AShortcutTheLanguageLacksFallsBackToTheFirstLetterOfItsKey)
{
    installTestLanguage("save_mix");
    const auto info = infoOf(buildCommandTable(), saveMix);
    ASSERT_EQ(info.defaultKeypresses.size(), 1);
    // The lookup gives back "menu_item_shortcut_save_mix" itself, whose first letter is m and not
    // the s of the suffix. The modifier still comes from the table.
    EXPECT_EQ(info.defaultKeypresses[0], juce::KeyPress('m', juce::ModifierKeys::ctrlModifier, 0));
}

TEST_F(CommandTableTest, MenuBarNamesAreTranslatedInOrder)
{
    installTestLanguage();
    EXPECT_EQ(menulayout::menuBarNames(),
              juce::StringArray({"M:file", "M:edit", "M:view", "M:controls", "M:community", "M:help"}));
}

TEST_F(CommandTableTest, MenusHoldTheirItemsAndTheFileMenuItsOptionalGroupsOnlyWhenAskedFor)
{
    constexpr int sep = menulayout::separator;
    // Without the optional items the file menu has 18 entries, separators included. The first 8,
    // up to newCaseFromSelection, stand before the place where the optional ones go.
    const std::vector<int> plainFile{newMix, saveMix, saveMixAs, editMix, exportMixAudio, sep, newCase,
                                     newCaseFromSelection, sep, importMusic, importMusicFiles, sep, getInfo,
                                     revealFile, sep, ejectDevice, sep, quit};
    // This runs before the settings are written, so it also shows that the optional items are
    // absent while nothing is stored.
    EXPECT_EQ(menulayout::menuItems(0), plainFile);

    settings::getUserSettings().setValue(settings::keys::showExportXmlMenuItems, true);
    settings::getUserSettings().setValue(settings::keys::showTestDialogs, true);
    std::vector<int> fullFile(plainFile.begin(), plainFile.begin() + 8);
    // Five entries go in after the first 8 and before the separator that follows them, without a
    // separator of their own, which makes 23 entries. The two settings are tried only together.
    fullFile.insert(fullFile.end(), {importMix, exportMixDocument, importWithTracks, exportWithTracks, showTestDialogs});
    fullFile.insert(fullFile.end(), plainFile.begin() + 8, plainFile.end());
    EXPECT_EQ(menulayout::menuItems(0), fullFile) << "the settings are read each time the menu is built";
    // The settings are removed before the menus are collected again below, so that the loop sees
    // the file menu without its optional items.
    settings::getUserSettings().removeValue(settings::keys::showExportXmlMenuItems);
    settings::getUserSettings().removeValue(settings::keys::showTestDialogs);

    EXPECT_EQ(menulayout::menuItems(1), (std::vector<int>{timeStretch, pitch, sep, undo, redo, sep, cut, copy, paste,
                                                          deleteSelection, selectAll, selectNone, sep, preferences}));
    EXPECT_EQ(menulayout::menuItems(2), (std::vector<int>{changeView, showMixSleeve, showPreviewMarkers}));
    EXPECT_EQ(menulayout::menuItems(3), (std::vector<int>{playPause, sep, next, previous, sep, shuffle}));
    EXPECT_EQ(menulayout::menuItems(4), (std::vector<int>{signOut, sep, publish, pauseUpload}));
    EXPECT_EQ(menulayout::menuItems(5), (std::vector<int>{web, sep, updateSoftware, checkNewFirmware, sep, about}));
    // The bar has six menus, 0 to 5, and an index past the last gives an empty list and not an
    // error.
    EXPECT_TRUE(menulayout::menuItems(6).empty());

    // A set suits this because the separators of all the menus go in as well and would otherwise
    // pile up.
    std::set<int> inMenus;
    for (int index = 0; index < 6; ++index)
        for (const int id : menulayout::menuItems(index))
            inMenus.insert(id);
    // playPauseBySpace is among these because the controls menu holds playPause, and the space bar
    // has a command of its own.
    for (const int keyOnly : {openMix, renameMix, updateFirmware, windowMinimize, showCurrentTrack, volumeUp,
                              volumeDown, playPauseBySpace})
        EXPECT_EQ(inMenus.count(keyOnly), 0u) << std::hex << keyOnly << " is reached by its key only";
}

// In the program's English file no two commands of one modifier set share a key: JUCE matches letters
// without regard to case, so "s" and "S" would be one key. The two export rows are one command.
TEST(CommandTableEnglishKeys, NoTwoCommandsOfOneModifierSetShareAKey)
{
    // The letters come from the language file itself, so a change of one letter there can make
    // this test fail with the code unchanged.
    juce::LocalisedStrings::setCurrentMappings(
        new juce::LocalisedStrings(juce::File(getResourceFile("languages/English.txt")), false));
    const auto table = buildCommandTable();
    // The table already holds its key codes, so the language can go before the comparison. It must
    // be removed here, as this test has no fixture that would do it.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    // The modifiers are part of the key: one letter with ctrl, with ctrl and alt, and with ctrl
    // and shift makes three different keys, so sharing a letter alone is allowed.
    const auto keyOf = [](const CommandDescriptor& row) {
        return juce::KeyPress(row.keyCode, juce::ModifierKeys(row.modifiers), 0);
    };
    // Each pair is compared once: 51 rows give 51 * 50 / 2 = 1275 pairs. The exception for the two
    // export rows counts on exportMixDocument standing before exportMixAudio in the table.
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            if (!(table[i].id == exportMixDocument && table[j].id == exportMixAudio))
                EXPECT_FALSE(keyOf(table[i]) == keyOf(table[j]))
                    << std::hex << table[i].id << " and " << table[j].id << " share "
                    << keyOf(table[i]).getTextDescription();
}
