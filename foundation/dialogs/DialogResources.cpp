/*
 * Builds the program's dialog tables and looks up dialogs by name and controls by id. Each
 * function in the unnamed namespace returns one dialog by value; plainDialogResources gathers
 * them, and dialogResources joins them with the metadata dialogs into one list that is built once
 * and then kept. Lookups return pointers into that list. Control ids have meaning only within
 * their own dialog: 1012, for instance, is a label in both the about and the preferences dialog,
 * so a control must be searched for through its DialogResource.
 */
#include "foundation/dialogs/DialogResource.h"

#include <algorithm>

namespace
{
using K = ControlKind;
namespace CS = ControlStyle;
namespace DS = DialogStyle;

// Bounds are x, y, width and height, with a margin of 7 units: the text box spans 7 to 332 of the
// 339 units of width, and the button ends at 210 of the 217 units of height.
DialogResource aboutDialog()
{
    return {"IDD_ABOUT_DIALOG", 339, 217, DS::systemMenu,
            {{K::staticText, 1012, "", {7, 7, 325, 8}, CS::centred},
             {K::richEdit, 1014, "", {7, 18, 325, 175}, CS::readOnly | CS::multiLine | CS::scrollBarsKept},
             {K::pushButton, 1, "OK", {144, 196, 50, 14}, CS::defaultButton}}};
}

// The accepting button has id 1 and Cancel has id 2, as in the other dialogs here that have both;
// these are the standard Windows ids for OK and Cancel.
DialogResource signInDialog()
{
    return {"IDD_SIGN_IN_DIALOG", 294, 79, DS::systemMenu,
            {{K::staticText, 1015, "User", {7, 7, 33, 8}},
             {K::edit, 1018, "", {7, 16, 132, 14}, CS::autoHorizontalScroll},
             {K::staticText, 1016, "Password", {147, 7, 32, 8}},
             {K::edit, 1019, "", {147, 16, 140, 14}, CS::password | CS::autoHorizontalScroll},
             {K::checkBox, 1017, "Remember me", {7, 36, 60, 10}},
             {K::pushButton, 1028, "Create an Account", {7, 58, 68, 14}, CS::flat},
             {K::pushButton, 1029, "Forgot Password?", {80, 58, 67, 14}, CS::flat},
             {K::pushButton, 1, "Login", {181, 58, 50, 14}, CS::defaultButton},
             {K::pushButton, 2, "Cancel", {237, 58, 50, 14}}}};
}

// The drop-down lists are 80 and 83 units high and so reach past the dialog's height of 155. In
// Windows dialog templates that height includes the opened list, not just the closed box. The
// check box ids do not follow the order on screen: 107 stands before 106, so code must go by id
// and not by position.
DialogResource preferencesDialog()
{
    return {"IDD_PREFERENCES_DIALOG", 290, 155, DS::systemMenu | DS::centred,
            {{K::checkBox, 100, "Auto Scroll", {7, 7, 222, 10}},
             {K::checkBox, 101, "Run Track Analysis", {7, 21, 222, 10}},
             {K::checkBox, 102, "Normalize Audio", {7, 35, 222, 10}},
             {K::checkBox, 103, "Vinyl mode", {7, 49, 222, 10}},
             {K::checkBox, 104, "Pioneer MEP-7000 compatibility", {7, 63, 222, 10}},
             {K::checkBox, 105, "Show Unavailable Tracks", {7, 76, 98, 10}},
             {K::checkBox, 107, "Show Preview Markers", {7, 89, 98, 10}},
             {K::checkBox, 106, "Look for iTunes Library at Startup", {147, 89, 136, 10}},
             {K::staticText, 1011, "Language", {7, 105, 32, 8}},
             {K::dropDownList, 1010, "", {7, 115, 132, 80}},
             {K::staticText, 1012, "iTunes", {148, 105, 50, 8}},
             {K::dropDownList, 1013, "", {146, 115, 137, 83}},
             {K::pushButton, 1, "Save", {176, 134, 50, 14}, CS::defaultButton},
             {K::pushButton, 2, "Cancel", {233, 134, 50, 14}}}};
}

// The only dialog here with no style bits: without the system menu there is no close box, which
// leaves the Cancel button as its one visible way out.
DialogResource progressDialog()
{
    return {"IDD_PROGRESS_DIALOG", 259, 92, 0,
            {{K::staticText, 1077, "Static", {7, 7, 245, 35}},
             {K::progressBar, 1075, "", {7, 50, 245, 14}},
             {K::pushButton, 2, "Cancel", {202, 72, 50, 14}}}};
}

// OK starts disabled, so the dialog cannot be accepted until code enables that button.
DialogResource saveAsDialog()
{
    return {"IDD_SAVE_AS_DIALOG", 225, 62, DS::systemMenu | DS::centred,
            {{K::staticText, 1000, "Static", {7, 7, 211, 12}},
             {K::edit, 1001, "", {7, 21, 211, 13}, CS::autoHorizontalScroll},
             {K::pushButton, 1, "OK", {111, 41, 50, 14}, CS::defaultButton | CS::disabled},
             {K::pushButton, 2, "Cancel", {168, 41, 50, 14}}}};
}

DialogResource fileDeleteDialog()
{
    return {"IDD_FILE_DELETE_DIALOG", 275, 94, DS::systemMenu,
            {{K::staticText, 1079, "Message field", {7, 7, 261, 30}},
             {K::checkBox, 1080, "move to trash", {7, 50, 261, 10}},
             {K::pushButton, 1, "OK", {163, 73, 50, 14}, CS::defaultButton},
             {K::pushButton, 2, "Cancel", {218, 73, 50, 14}}}};
}

DialogResource fileMissingDialog()
{
    return {"IDD_FILE_MISSING_DIALOG", 275, 122, DS::systemMenu,
            {{K::staticText, 1081, "Message field", {7, 7, 261, 62}},
             {K::checkBox, 1082, "auto relocate", {7, 77, 261, 10}},
             {K::pushButton, 1, "OK", {163, 101, 50, 14}, CS::defaultButton},
             {K::pushButton, 2, "Cancel", {218, 101, 50, 14}},
             {K::pushButton, 1083, "Skip", {76, 101, 50, 14}, CS::defaultButton}}};
}

// Yes and No carry the ids 1 and 2 that OK and Cancel have elsewhere. Ids 100 to 103 also occur in
// the preferences dialog with other meanings. Check box 102 starts hidden but keeps its place
// between the rows at 77 and 123.
DialogResource iTunesImportDialog()
{
    return {"IDD_ITUNES_IMPORT_DIALOG", 217, 142, DS::systemMenu | DS::centred,
            {{K::staticText, 10, "Message label", {7, 7, 203, 52}},
             {K::checkBox, 100, "Import Tracks", {7, 65, 189, 10}},
             {K::checkBox, 101, "Import Playlists", {7, 77, 189, 10}},
             {K::checkBox, 102, "Sync internal tracks", {7, 89, 203, 10}, CS::hidden},
             {K::checkBox, 103, "Don't Ask Me Again", {7, 123, 90, 10}},
             {K::pushButton, 1, "Yes", {105, 121, 50, 14}, CS::defaultButton},
             {K::pushButton, 2, "No", {160, 121, 50, 14}}}};
}
} // namespace

std::vector<DialogResource> plainDialogResources()
{
    return {aboutDialog(),        signInDialog(),      preferencesDialog(), progressDialog(),
            saveAsDialog(),       fileDeleteDialog(),  fileMissingDialog(), iTunesImportDialog()};
}

// The static is initialised on the first call, safely even if several threads call at once. The
// list is const and never resized afterwards, so pointers into it stay valid until static
// destruction at exit.
const std::vector<DialogResource>& dialogResources()
{
    static const auto all = []
    {
        auto resources = plainDialogResources();
        auto metadata = metadataDialogResources();
        // The plain dialogs stay in front, so if a name occurred twice, findDialogResource would
        // return the plain one.
        resources.insert(resources.end(), metadata.begin(), metadata.end());
        return resources;
    }();
    return all;
}

const DialogResource* findDialogResource(const juce::String& name)
{
    const auto& all = dialogResources();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& r) { return name == r.name; });
    return found != all.end() ? &*found : nullptr;
}

// The pointer refers into this object's own vector: it stays valid for an entry of
// dialogResources, but not for a temporary copy of a dialog. Where several controls share an id,
// as those with unnamedControlId do, the first in table order is returned.
const DialogControlResource* DialogResource::findControl(int id) const
{
    const auto found = std::find_if(controls.begin(), controls.end(), [id](const auto& c) { return c.id == id; });
    return found != controls.end() ? &*found : nullptr;
}
