/*
 * Builds the menu names and item lists afresh on each call, so a caller gets the language and
 * settings in force at that moment. Names and items are tied only by position: a menu moved in
 * menuBarNames must move to the same case number in menuItems.
 */
#include "app/commands/MenuLayout.h"

#include "app/commands/CommandIds.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

namespace menulayout
{
namespace
{
using namespace commandids;

// Optional entries go in before the fixed tail, whose leading separator closes the group whichever
// settings are on: 18 entries with both off, 23 with both on.
std::vector<int> fileMenu()
{
    auto& settings = settings::getUserSettings();
    std::vector<int> items{newMix, saveMix, saveMixAs, editMix, exportMixAudio, separator, newCase, newCaseFromSelection};
    if (settings.getBoolValue(settings::keys::showExportXmlMenuItems, false))
        items.insert(items.end(), {importMix, exportMixDocument, importWithTracks, exportWithTracks});
    if (settings.getBoolValue(settings::keys::showTestDialogs, false))
        items.push_back(showTestDialogs);
    items.insert(items.end(), {separator, importMusic, importMusicFiles, separator, getInfo, revealFile, separator,
                               ejectDevice, separator, quit});
    return items;
}
} // namespace

juce::StringArray menuBarNames()
{
    juce::StringArray names;
    // A key without a translation comes back unchanged, so the bar would then show "osx_menu_file"
    // itself.
    for (const char* key : {"osx_menu_file", "osx_menu_edit", "osx_menu_view", "osx_menu_controls",
                            "osx_menu_community", "osx_menu_help"})
        names.add(juce::translate(key));
    return names;
}

std::vector<int> menuItems(int index)
{
    switch (index)
    {
    case 0:
        return fileMenu();
    case 1:
        return {timeStretch, pitch, separator, undo, redo, separator, cut, copy, paste, deleteSelection, selectAll,
                selectNone, separator, preferences};
    case 2:
        return {changeView, showMixSleeve, showPreviewMarkers};
    case 3:
        return {playPause, separator, next, previous, separator, shuffle};
    case 4:
        return {signOut, separator, publish, pauseUpload};
    case 5:
        return {web, separator, updateSoftware, checkNewFirmware, separator, about};
    default:
        return {};
    }
}
} // namespace menulayout
