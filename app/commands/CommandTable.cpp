/*
 * Turns a constant list of rows into the command descriptors of the main window and answers
 * look-ups in the result. buildCommandTable joins each row's suffixes to "menu_item_title_" and
 * "menu_item_shortcut_" and translates them. The other two functions read only the table they are
 * given, so the caller has to keep it and replace it when the language changes. A new command
 * needs an id, a row here and, if its state varies, a case in the state rules.
 */
#include "app/commands/CommandTable.h"

#include "app/commands/CommandIds.h"

namespace
{
using namespace commandids;

// Held as plain int values so that rows can add them: ctrl + shift is 2 + 1 = 3 and ctrl + alt is
// 2 + 4 = 6. The sum serves as a bit mask, so a row may add each modifier only once.
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

// A row of the table: the title and shortcut key suffixes, or a fixed key code in place of a shortcut.
struct CommandRow
{
    int id;
    const char* title;
    // A null pointer, not an empty string, marks a row that uses fixedKeyCode.
    const char* shortcut;
    // Read only when shortcut is null; the other rows put 0 here.
    int fixedKeyCode;
    // Can be all that separates two commands: newMix, newCase and newCaseFromSelection share the
    // shortcut suffix "new_mix" and differ by ctrl + alt, ctrl, and ctrl + shift.
    int modifiers;
};

// clang-format off
const CommandRow rows[] = {
    {newMix, "new_mix", "new_mix", 0, ctrl + alt},
    {openMix, "open_mix", "open_mix", 0, ctrl},
    {saveMix, "save_mix", "save_mix", 0, ctrl},
    {saveMixAs, "save_mix_as", "save_mix_as", 0, ctrl},
    {exportMixDocument, "export_mix", "export_mix", 0, ctrl},
    {importMix, "import_mix", "import_mix", 0, ctrl},
    {renameMix, "rename_mix", "rename_mix", 0, ctrl},
    {newCaseFromSelection, "new_case_from_selection", "new_mix", 0, ctrl + shift},
    {getInfo, "get_info", "get_info", 0, ctrl},
    {revealFile, "reveal_file", "show_file", 0, ctrl},
    {quit, "quit", "quit", 0, ctrl},
    {importWithTracks, "import_with_tracks", "import_with_tracks", 0, ctrl},
    {exportWithTracks, "export_with_tracks", "export_with_tracks", 0, ctrl},
    {showTestDialogs, "show_test_dialogs", "show_test_dialogs", 0, ctrl},
    {ejectDevice, "eject_vant", "eject_vant", 0, ctrl},
    {editMix, "edit_mix", "edit_mix", 0, ctrl},
    {newCase, "new_case", "new_mix", 0, ctrl},
    {importMusic, "import_music", "import_music", 0, ctrl},
    {importMusicFiles, "import_music_files", "import_music_files", 0, ctrl},
    {exportMixAudio, "export_mix", "export_mix", 0, ctrl},
    {updateFirmware, "update_firmware", "update_firmware", 0, ctrl},
    {timeStretch, "timestretch", "timestretch", 0, ctrl},
    {pitch, "pitch", "pitch", 0, ctrl},
    {undo, "undo", "undo", 0, ctrl},
    {redo, "redo", "redo", 0, ctrl},
    {cut, "cut", "cut", 0, ctrl},
    {copy, "copy", "copy", 0, ctrl},
    {paste, "paste", "paste", 0, ctrl},
    {deleteSelection, "delete", "delete", 0, ctrl},
    {selectAll, "select_all", "select_all", 0, ctrl},
    {selectNone, "select_none", "select_none", 0, ctrl + shift},
    {playPause, "play_pause", "play_pause", 0, ctrl},
    {playPauseBySpace, "play_pause", nullptr, juce::KeyPress::spaceKey, 0},
    {next, "next", nullptr, juce::KeyPress::rightKey, ctrl},
    {previous, "previous", nullptr, juce::KeyPress::leftKey, ctrl},
    {publish, "publish", "publish", 0, ctrl},
    {signOut, "signout", "signout", 0, ctrl},
    {pauseUpload, "pause_upload", "pause_resume", 0, ctrl},
    {preferences, "preferences", "preferences", 0, ctrl},
    {shuffle, "shuffle", "shuffle", 0, ctrl},
    {web, "web", "web", 0, ctrl},
    {updateSoftware, "update_software", "update_software", 0, ctrl},
    {checkNewFirmware, "check_new_firmware", "check_new_firmware", 0, ctrl},
    {about, "about", "about", 0, ctrl},
    {changeView, "change_view", "change_view", 0, ctrl},
    {showMixSleeve, "show_mix_sleeve", "show_mix_sleeve", 0, ctrl},
    {showPreviewMarkers, "show_preview_markers", "show_preview_markers", 0, ctrl},
    {windowMinimize, "window_minimize", "window_minimize", 0, ctrl},
    {showCurrentTrack, "show_current_track", "show_current_track", 0, ctrl},
    {volumeUp, "volume_up", nullptr, juce::KeyPress::upKey, ctrl},
    {volumeDown, "volume_down", nullptr, juce::KeyPress::downKey, ctrl},
};
// clang-format on

int keyCodeOf(const CommandRow& row)
{
    // Arrow keys and the space bar are the same in every language, so their rows bypass the
    // translation.
    if (row.shortcut == nullptr)
        return row.fixedKeyCode;
    // If "menu_item_shortcut_save_mix" is translated as "S", the key code is 83, the code of that
    // character; further characters are ignored.
    const juce::String key = juce::translate(juce::String("menu_item_shortcut_") + row.shortcut);
    // The result 0 means no key, and fillCommandInfo then adds no key press.
    return key.isEmpty() ? 0 : static_cast<int>(key[0]);
}
} // namespace

std::vector<CommandDescriptor> buildCommandTable()
{
    std::vector<CommandDescriptor> table;
    table.reserve(std::size(rows));
    for (const CommandRow& row : rows)
    {
        const juce::String name = juce::translate(juce::String("menu_item_title_") + row.title);
        // The values follow the field order of CommandDescriptor, so reordering its fields would
        // break this line. The name serves as short name and description alike. Flags of 0 mean
        // enabled and not ticked, the state from which the state rules start.
        table.push_back({row.id, name, name, "General", 0, keyCodeOf(row), row.modifiers});
    }
    return table;
}

juce::Array<juce::CommandID> commandIdsOf(const std::vector<CommandDescriptor>& table)
{
    juce::Array<juce::CommandID> ids;
    for (const auto& descriptor : table)
        ids.add(descriptor.id);
    return ids;
}

bool fillCommandInfo(const std::vector<CommandDescriptor>& table, juce::CommandID id,
                     juce::ApplicationCommandInfo& info)
{
    // A linear search in which the first row with the id wins. When no row matches, info is left
    // untouched.
    for (const auto& descriptor : table)
    {
        if (descriptor.id != id)
            continue;
        // This overwrites names and flags, so applyCommandStateRule has to run afterwards, or its
        // title, tick and disabled state would be lost.
        info.setInfo(descriptor.shortName, descriptor.description, descriptor.category, descriptor.flags);
        // The key press is added to those info already holds, so filling the same info twice would
        // list it twice.
        if (descriptor.keyCode != 0)
            info.addDefaultKeypress(descriptor.keyCode, juce::ModifierKeys(descriptor.modifiers));
        return true;
    }
    return false;
}
