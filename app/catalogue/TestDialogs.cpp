/*
 * Runs a fixed sequence of modal dialogs and message boxes so that their translated texts can be
 * seen in one pass. The message boxes are rows of three constant tables; showAll() walks a table
 * and show() picks the box function by the row's kind. The dialogs are built by run(), which keeps
 * each one on the stack until its modal loop ends. Dialogs that need more than a resource, a title
 * and some texts use their own classes, the others go through StandInDialog. No step passes a
 * result on, so the steps can be reordered without touching each other.
 */
#include "app/catalogue/TestDialogs.h"

#include "app/about/AboutDialog.h"
#include "app/preferences/PreferencesNativeDialog.h"
#include "exchange/itunes/ImportITunesDialog.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "webservice/signin/SignInDialog.h"

#include <utility>
#include <vector>

namespace
{
// The kinds of box in the catalogue: OK/Cancel, Yes/No/Cancel, one button, and the program's plain
// warning box (showMessageBox).
enum class Box
{
    okCancel,
    yesNoCancel,
    plain,
    warning
};

// One row of a box table. Fields left out at the end take their defaults, so a row of kind, title
// and message gets the warning icon and the buttons "OK" and "cancel". The texts are translation
// keys, held as pointers to string literals, so a row owns nothing.
struct BoxStep
{
    // Decides which of the later fields count: the icon is unused for Box::warning, and the button
    // keys are read for Box::okCancel alone.
    Box kind;
    const char* title;
    const char* message; // empty: the box has no message
    MessageBoxIcon icon = MessageBoxIcon::warning;
    const char* okKey = "OK";
    const char* cancelKey = "cancel";
};

// Shortens the rows without an icon. They have to say so, because a row that leaves the icon out
// gets the warning one.
constexpr auto none = MessageBoxIcon::none;

// The boxes that ask the user about a device upgrade, first in the catalogue.
const std::vector<BoxStep> upgradeBoxes{
    {Box::okCancel, "firmware_to_old_upgrade_title", "firmware_to_old_upgrade_message", MessageBoxIcon::warning,
     "upgrade", "later"},
    {Box::okCancel, "device_driver_restored_upgrade_title", "device_driver_restored_upgrade_message",
     MessageBoxIcon::warning, "upgrade", "later"},
};

// The questions and notices of the program, after its dialogs.
const std::vector<BoxStep> questionBoxes{
    {Box::okCancel, "locate_missing_track_title", "locate_missing_track_message"},
    {Box::yesNoCancel, "mix_already_exists_title", "mix_already_exists_message"},
    {Box::okCancel, "mix_open_locate_missing_track_title", "mix_open_locate_missing_track_message"},
    {Box::yesNoCancel, "update_software_title", "update_software_message"},
    {Box::okCancel, "update_software_title", "update_software_message"},
    {Box::plain, "no_new_version_avalible_title", "no_new_version_avalible_message", none},
    {Box::yesNoCancel, "update_firmware_title", "not_compatible_update_device_message"},
    {Box::okCancel, "update_firmware_title", "update_firmware_message"},
    {Box::plain, "no_firmware_upgrade_available_title", "no_firmware_upgrade_available_message"},
    {Box::okCancel, "publish_mix_title", "publish_mix_message"},
    {Box::plain, "successfully_published_mix_title", "successfully_published_mix_message", none},
    {Box::plain, "firmware_updated_succesfully_title", "firmware_updated_succesfully_message", none},
    {Box::okCancel, "remove_mix_title", "remove_mix_from_library_message"},
    {Box::okCancel, "remove_mixes_title", "remove_mixes_from_library_message"},
    {Box::plain, "no_str_file_title", "no_str_file_message", none},
    {Box::plain, "could_not_connect_to_music_db_title", "could_not_connect_to_music_db_message"},
};

// The program's error reports, last in the catalogue.
const std::vector<BoxStep> warningBoxes{
    {Box::warning, "locate_not_same_file_size_title", "locate_not_same_file_size_message"},
    {Box::warning, "missing_or_corupt_audio_file_title", "missing_or_corupt_audio_file_message"},
    {Box::warning, "Vantrelle", "Could_open_an_output_device"},
    {Box::warning, "failed_download_firmware_title", "failed_download_firmware_message"},
    {Box::warning, "error_when_connecting_to_server_title", "error_when_connecting_to_server_message"},
    {Box::warning, "could_not_sign_in_title", "could_not_sign_in_message"},
    {Box::warning, "error_when_connecting_to_server_title", ""},
    {Box::warning, "error_when_sign_in_title", "error_when_sign_in_message"},
    {Box::warning, "publish_mix_failed_title", "mix_is_not_valid_to_publish_message"},
    {Box::warning, "publish_mix_failed_title", "mix_name_occupied_on_server"},
    {Box::warning, "publish_mix_failed_title", "publish_mix_failed_message"},
    {Box::warning, "publish_mix_failed_title", "could_not_upload_file_message"},
    {Box::warning, "could_not_upgrade_device_title", "could_not_upgrade_device_message"},
    {Box::warning, "fiwmware_file_corrupt_title", "fiwmware_file_corrupt_message"},
    {Box::warning, "could_not_upgrade_device_title", "could_not_upgrade_device_message"},
    {Box::warning, "device_is_not_connected_title", "device_is_not_connected_message"},
    {Box::warning, "cant_copy_unanalysed_tracks_title", "cant_copy_unanalysed_tracks_message"},
    {Box::warning, "transfer_to_device_missing_track_in_mix_title", "transfer_to_device_missing_track_in_mix_message"},
    {Box::warning, "tracks_missing_on_editor_title", "tracks_missing_on_editor_message"},
    {Box::warning, "stream_error_in_reading_mix_title", "stream_error_in_reading_mix_message"},
    {Box::warning, "transfer_to_computer_missing_track_in_mix_title",
     "transfer_to_computer_missing_track_in_mix_message"},
    {Box::warning, "no_repo_on_device_title", "no_repo_on_device_message"},
    {Box::warning, "not_compatible_device_title", "not_compatible_device_message"},
    {Box::warning, "tracks_size_to_big_title", "tracks_size_to_big_message"},
    {Box::warning, "reinstall_error_title", "an_error_has_occured_please_reinstall_software"},
    {Box::warning, "function_not_implemented_title", "function_not_implmented_message"},
    {Box::warning, "restart_error_title", "an_error_has_occured_please_restart_software"},
    {Box::warning, "opened_file_broken_track_title", "opened_file_broken_track_message"},
    {Box::warning, "tracks_size_to_big_title", "tracks_size_to_big_message"},
    {Box::warning, "tracks_exist_on_device_title", "tracks_exist_on_device_message"},
    {Box::warning, "cant_copy_unanalysed_tracks_title", "cant_copy_unanalysed_tracks_message"},
    {Box::warning, "copy_file_type_not_supported_title", ""},
    {Box::warning, "copy_file_not_found_title", ""},
    {Box::warning, "tracks_failed_to_copy_title", "tracks_failed_to_copy_message"},
};

// The key is dereferenced, so it must not be null. An empty key skips the translation lookup and
// gives an empty string, which is how a row without a message reaches the box functions.
juce::String translated(const char* key)
{
    return *key != 0 ? TRANS(key) : juce::String();
}

void show(const BoxStep& box)
{
    // Translation happens here, when the box is about to open, and not in the tables. These are
    // built once, before any box is shown, so they hold keys and the texts follow the language in
    // use now.
    const auto title = translated(box.title), message = translated(box.message);
    switch (box.kind)
    {
    case Box::okCancel:
        // The two rows of upgradeBoxes name their own buttons, "upgrade" and "later"; the okCancel
        // rows of questionBoxes keep the defaults. The user's answer is dropped, as it is for the
        // other kinds.
        showNativeOkCancelBox(box.icon, title, message, TRANS(box.okKey), TRANS(box.cancelKey));
        break;
    case Box::yesNoCancel:
        // The three button texts are fixed for this kind, so okKey and cancelKey in such a row
        // would have no effect.
        showNativeYesNoCancelBox(box.icon, title, message, TRANS("yes"), TRANS("no"), TRANS("cancel"));
        break;
    case Box::plain:
        showNativeMessageBox(box.icon, title, message);
        break;
    case Box::warning:
        // Takes the program's usual path for warnings, with just the two texts; an icon set in the
        // row would not get through.
        showMessageBox(title, message);
        break;
    }
}

// Shows the rows in table order. An empty table shows nothing.
void showAll(const std::vector<BoxStep>& boxes)
{
    for (const auto& box : boxes)
        show(box);
}

// A dialog resource shown with its title and some texts and nothing else, for dialogs whose own
// classes belong to the library views.
class StandInDialog : public juce::NativeDialog
{
public:
    // The texts are pairs of control id and text, and may be left out. They are taken by value and
    // moved: inside the initialiser the name means the parameter, so the member takes over its
    // contents without a copy.
    StandInDialog(const juce::String& resource, const juce::String& title,
                  std::vector<std::pair<int, juce::String>> texts = {})
        : juce::NativeDialog(resource, title), texts(std::move(texts))
    {
    }

private:
    // Writes each text into the control with its id. The metadata dialogs pass no texts, so for
    // them the loop does nothing and the controls stay as the resource defines them.
    bool initDialog() override
    {
        for (const auto& [id, text] : texts)
            setItemText(id, text);
        return true;
    }
    bool commandReceived(int) override { return false; }
    void dialogClosed(int) override {}

    // Kept as a member because the controls are filled in initDialog, after the constructor has
    // returned.
    std::vector<std::pair<int, juce::String>> texts;
};

// The dialog type must be named by the caller, as in run<SignInDialog>(), since it cannot be
// deduced; the argument types are deduced and forwarded to its constructor. The dialog is
// destroyed on return, so nothing may keep a reference to it.
template <typename Dialog, typename... Arguments>
void run(Arguments&&... arguments)
{
    Dialog dialog(std::forward<Arguments>(arguments)...);
    dialog.runModalLoop();
}

void showMetadataDialogs()
{
    // The three resources share one title. The names are plain C strings here and become
    // juce::String in the StandInDialog constructor.
    for (const auto* resource : {"IDD_TRACK_METADATA_DIALOG", "IDD_MIX_METADATA_DIALOG", "IDD_CASE_METADATA_DIALOG"})
        run<StandInDialog>(resource, TRANS("edit_track_title"));
}

constexpr int saveAsNameField = 1001;
} // namespace

void showTestDialogs()
{
    showAll(upgradeBoxes);
    // Uses the same flag as the about command, so if the about box is already open this step is
    // passed over and the sequence goes on.
    showAboutBox();
    showMetadataDialogs();
    run<SignInDialog>();
    // Shown twice because the constructor's flags select different variants: the first and third
    // flags are swapped between the two runs, the second stays true.
    run<ImportITunesDialog>(false, true, true);
    run<ImportITunesDialog>(true, true, false);
    run<PreferencesNativeDialog>();
    // The vector type is spelled out because a bare braced list cannot be deduced by run's
    // parameters. Its single pair puts "Test Mix Name" into control 1001.
    run<StandInDialog>("IDD_SAVE_AS_DIALOG", TRANS("edit_mix"),
                       std::vector<std::pair<int, juce::String>>{{saveAsNameField, "Test Mix Name"}});
    showAll(questionBoxes);
    showAll(warningBoxes);
}
