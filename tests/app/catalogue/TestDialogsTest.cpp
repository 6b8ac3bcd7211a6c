// The test command's catalogue of boxes and dialogs: the recorded sequence against the list of the
// program's boxes, and the real windows under the test's display, each closed with Escape.
#include "app/catalogue/TestDialogs.h"
#include "app/native/AlertWindowMessageBoxes.h"
#include "tests/support/LiveWindow.h"
#include "tests/support/ModalUser.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace
{
using Kind = RecordingMessageBoxes::Kind;
constexpr auto warning = MessageBoxIcon::warning, noIcon = MessageBoxIcon::none;

// One expected box or dialog: without a language every text is its key. A dialog's "message" is its
// resource and its title the window's.
struct Expected
{
    // These five fields are the ones describe turns into text, so an expected step and a recorded
    // box can be compared as two strings.
    Kind kind;
    MessageBoxIcon icon;
    juce::String title, message;
    juce::StringArray buttons;
};

// The default captions serve the ordinary questions; the two upgrade offers at the start of the
// list pass "upgrade" and "later" instead.
Expected okCancel(const char* title, const char* message, const char* ok = "OK", const char* cancel = "cancel")
{
    return {Kind::okCancel, warning, title, message, {ok, cancel}};
}
Expected yesNoCancel(const char* title, const char* message)
{
    return {Kind::yesNoCancel, warning, title, message, {"yes", "no", "cancel"}};
}
// A message has one button caption, where a dialog's list has none. The icon is a warning unless
// the step says otherwise, as successfully_published_mix_title does with noIcon.
Expected plain(const char* title, const char* message, MessageBoxIcon icon = warning)
{
    return {Kind::message, icon, title, message, {""}};
}
// The resource name travels in the message field and no buttons are listed, so a dialog is matched
// by its kind, resource and title. Its controls are not compared through this list.
Expected dialog(const char* resource, const char* title)
{
    return {Kind::dialog, noIcon, title, resource, {}};
}

// The catalogue, step by step.
std::vector<Expected> catalogue()
{
    // These are 27 steps: two questions, nine dialogs, then ten questions mixed with six plain
    // messages. The scripted answers in the first test count on this order, so a question or
    // dialog added or moved here needs its answer changed there too. IDD_ITUNES_IMPORT_DIALOG
    // comes twice, told apart only by its title.
    std::vector<Expected> steps{
        okCancel("firmware_to_old_upgrade_title", "firmware_to_old_upgrade_message", "upgrade", "later"),
        okCancel("device_driver_restored_upgrade_title", "device_driver_restored_upgrade_message", "upgrade", "later"),
        dialog("IDD_ABOUT_DIALOG", "about_title"),
        dialog("IDD_TRACK_METADATA_DIALOG", "edit_track_title"),
        dialog("IDD_MIX_METADATA_DIALOG", "edit_track_title"),
        dialog("IDD_CASE_METADATA_DIALOG", "edit_track_title"),
        dialog("IDD_SIGN_IN_DIALOG", "sign_in_dialog_title"),
        dialog("IDD_ITUNES_IMPORT_DIALOG", "itunes_import"),
        dialog("IDD_ITUNES_IMPORT_DIALOG", "itunes_reimport"),
        dialog("IDD_PREFERENCES_DIALOG", "preferences"),
        dialog("IDD_SAVE_AS_DIALOG", "edit_mix"),
        okCancel("locate_missing_track_title", "locate_missing_track_message"),
        yesNoCancel("mix_already_exists_title", "mix_already_exists_message"),
        okCancel("mix_open_locate_missing_track_title", "mix_open_locate_missing_track_message"),
        yesNoCancel("update_software_title", "update_software_message"),
        okCancel("update_software_title", "update_software_message"),
        plain("no_new_version_avalible_title", "no_new_version_avalible_message", noIcon),
        yesNoCancel("update_firmware_title", "not_compatible_update_device_message"),
        okCancel("update_firmware_title", "update_firmware_message"),
        plain("no_firmware_upgrade_available_title", "no_firmware_upgrade_available_message"),
        okCancel("publish_mix_title", "publish_mix_message"),
        plain("successfully_published_mix_title", "successfully_published_mix_message", noIcon),
        plain("firmware_updated_succesfully_title", "firmware_updated_succesfully_message", noIcon),
        okCancel("remove_mix_title", "remove_mix_from_library_message"),
        okCancel("remove_mixes_title", "remove_mixes_from_library_message"),
        plain("no_str_file_title", "no_str_file_message", noIcon),
        plain("could_not_connect_to_music_db_title", "could_not_connect_to_music_db_message"),
    };
    // Here are 34 more messages, each with the warning icon, which bring the list to 61 steps. A
    // repeated pair, such as the one of could_not_upgrade_device_title, is a step of its own and
    // has to be shown again.
    const std::vector<std::pair<const char*, const char*>> warnings{
        {"locate_not_same_file_size_title", "locate_not_same_file_size_message"},
        {"missing_or_corupt_audio_file_title", "missing_or_corupt_audio_file_message"},
        {"Vantrelle", "Could_open_an_output_device"},
        {"failed_download_firmware_title", "failed_download_firmware_message"},
        {"error_when_connecting_to_server_title", "error_when_connecting_to_server_message"},
        {"could_not_sign_in_title", "could_not_sign_in_message"},
        {"error_when_connecting_to_server_title", ""},
        {"error_when_sign_in_title", "error_when_sign_in_message"},
        {"publish_mix_failed_title", "mix_is_not_valid_to_publish_message"},
        {"publish_mix_failed_title", "mix_name_occupied_on_server"},
        {"publish_mix_failed_title", "publish_mix_failed_message"},
        {"publish_mix_failed_title", "could_not_upload_file_message"},
        {"could_not_upgrade_device_title", "could_not_upgrade_device_message"},
        {"fiwmware_file_corrupt_title", "fiwmware_file_corrupt_message"},
        {"could_not_upgrade_device_title", "could_not_upgrade_device_message"},
        {"device_is_not_connected_title", "device_is_not_connected_message"},
        {"cant_copy_unanalysed_tracks_title", "cant_copy_unanalysed_tracks_message"},
        {"transfer_to_device_missing_track_in_mix_title", "transfer_to_device_missing_track_in_mix_message"},
        {"tracks_missing_on_editor_title", "tracks_missing_on_editor_message"},
        {"stream_error_in_reading_mix_title", "stream_error_in_reading_mix_message"},
        {"transfer_to_computer_missing_track_in_mix_title", "transfer_to_computer_missing_track_in_mix_message"},
        {"no_repo_on_device_title", "no_repo_on_device_message"},
        {"not_compatible_device_title", "not_compatible_device_message"},
        {"tracks_size_to_big_title", "tracks_size_to_big_message"},
        {"reinstall_error_title", "an_error_has_occured_please_reinstall_software"},
        {"function_not_implemented_title", "function_not_implmented_message"},
        {"restart_error_title", "an_error_has_occured_please_restart_software"},
        {"opened_file_broken_track_title", "opened_file_broken_track_message"},
        {"tracks_size_to_big_title", "tracks_size_to_big_message"},
        {"tracks_exist_on_device_title", "tracks_exist_on_device_message"},
        {"cant_copy_unanalysed_tracks_title", "cant_copy_unanalysed_tracks_message"},
        {"copy_file_type_not_supported_title", ""},
        {"copy_file_not_found_title", ""},
        {"tracks_failed_to_copy_title", "tracks_failed_to_copy_message"},
    };
    // The warnings go behind the mixed steps because they close the sequence; their order in the
    // table is the order in which they must appear.
    for (const auto& [title, message] : warnings)
        steps.push_back(plain(title, message));
    return steps;
}

std::string describe(Kind kind, MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                     const juce::StringArray& buttons)
{
    // One line for each step lets gtest print a wrong one in readable form. The first upgrade
    // question ends in "firmware_to_old_upgrade_title / firmware_to_old_upgrade_message
    // [upgrade|later]", with the kind and the icon in front as their enum numbers.
    return std::to_string(static_cast<int>(kind)) + " " + std::to_string(static_cast<int>(icon)) + " "
           + title.toStdString() + " / " + message.toStdString() + " [" + buttons.joinIntoString("|").toStdString()
           + "]";
}

class TestDialogsCatalogue : public testing::Test
{
protected:
    // The language is shared by the whole process, so mappings left by another test would turn the
    // keys into translated texts and the titles would not match. With null mappings JUCE gives
    // back the key itself.
    TestDialogsCatalogue() { juce::LocalisedStrings::setCurrentMappings(nullptr); }
};
} // namespace

TEST_F(TestDialogsCatalogue, ShowsEveryBoxAndDialogInTheListedOrderWhateverTheAnswers)
{
    // OK, Yes, No and Cancel alike: the sequence goes on. Nine dialogs follow the first two boxes, and
    // ten questions come after them.
    RecordingMessageBoxes boxes;
    // The answers stand in the order of the steps that ask for one: 1 for the first upgrade
    // question, 0 for the second.
    boxes.answers = {1, 0};
    // A dialog takes a script in place of a number; this one only presses control 1 and fills in
    // nothing.
    for (int dialog = 0; dialog < 9; ++dialog)
        boxes.answers.push_back(DialogScript().press(1));
    // The remainder runs 0, 1, 2, 0, 1, 2, 0, 1, 2, 0 over the ten questions, so their results are
    // mixed. Plain messages have no entry: 2 + 9 + 10 makes 21 answers for 61 steps.
    for (int answer = 0; answer < 10; ++answer)
        boxes.answers.push_back(answer % 3);
    showTestDialogs();
    std::vector<std::string> shown, expected;
    for (const auto& box : boxes.shown)
        shown.push_back(describe(box.kind, box.icon, box.title, box.message, box.buttons));
    for (const auto& step : catalogue())
        expected.push_back(describe(step.kind, step.icon, step.title, step.message, step.buttons));
    // Comparing the whole lists makes a missing, extra or swapped step fail as well as a wrong
    // text.
    EXPECT_EQ(shown, expected);
    // Only boxes follow IDD_SAVE_AS_DIALOG, and they leave the recorded controls alone, so its
    // fields can still be read when the sequence is over.
    EXPECT_EQ(boxes.lastDialogControls.at(1001).text, "Test Mix Name") << "the save-as dialog is last";
}

namespace
{
class TestDialogsCatalogueGui : public testing::Test
{
protected:
    TestDialogsCatalogueGui() { juce::LocalisedStrings::setCurrentMappings(nullptr); }

    // Declared before the boxes, so it is built before them and destroyed after them.
    WindowTestProcess process;
    AlertWindowMessageBoxes windows;
};
} // namespace

namespace
{
// Escape to the window until it is gone. A key sent the moment a window appears was now and then lost
// (about one run in two while other tests loaded the machine), so it is sent again every second, at
// most ten times. After the last window the message thread leaves the sequence and waits for the
// user's thread, so whether a window is gone is asked of the display, not of the message thread.
bool escapeUntilGone(const std::string& window)
{
    // Ten keys with up to twenty checks 50 ms apart after each give a window about ten seconds to
    // go, plus the time the tool itself takes.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        ModalUser::key(window, "Escape");
        for (int check = 0; check < 20; ++check)
        {
            // xdotool fails when the window id no longer exists, so a failed run is the good
            // result here. The check stands before the pause, so a window that closes at once
            // costs no waiting.
            if (!runToolQuietly("xdotool", {"getwindowname", window}))
                return true;
            ModalUser::pause(50);
        }
    }
    return false;
}
} // namespace

TEST_F(TestDialogsCatalogueGui, EscapeClosesEachWindowInTurnUntilTheEnd)
{
    const auto steps = catalogue();
    size_t closed = 0;
    // A modal box holds up the thread that shows it until it is closed, so the keys must come from
    // the user's thread, which is set up before the sequence starts. It walks through the same
    // list of steps.
    ModalUser user([&](ModalUser&) {
        for (const auto& step : steps)
        {
            // The window must be gone before the next title is looked for. Three dialogs in a row
            // are titled edit_track_title, and a search made too early could find the one being
            // closed a second time.
            if (!escapeUntilGone(waitForLiveWindow(step.title.toStdString())))
                throw std::runtime_error("window " + step.title.toStdString() + " stayed open");
            ++closed;
        }
    });
    showTestDialogs();
    // The user's thread writes closed, so the count is read only after finish has waited for that
    // thread.
    user.finish();
    EXPECT_EQ(closed, steps.size());
}
