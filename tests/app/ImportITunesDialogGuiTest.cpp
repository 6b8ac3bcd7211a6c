// The iTunes import question as a real window under the test's display, worked with xdotool.
#include "app/native/AlertWindowMessageBoxes.h"
#include "exchange/itunes/ImportITunesDialog.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace
{
// What the boxes and OK show: ticked and enabled, read from the window's components.
struct BoxStates
{
    // The order of these fields is the order of the brace lists in the tests, so inserting or
    // moving one changes what those lists mean.
    bool tracksTicked, playlistsTicked, okEnabled, tracksEnabled, playlistsEnabled, syncEnabled;
    bool operator==(const BoxStates&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BoxStates& s)
{
    return out << "tracks " << s.tracksTicked << "/" << s.tracksEnabled << ", playlists " << s.playlistsTicked << "/"
               << s.playlistsEnabled << ", sync enabled " << s.syncEnabled << ", OK enabled " << s.okEnabled;
}

BoxStates boxStatesOf(const std::string& window)
{
    BoxStates states{};
    // Components are read on the message thread while the script runs elsewhere. The lambda fills
    // a local by reference, so this relies on the call returning only after the lambda has run.
    ModalUser::onMessageThread([&] {
        const auto ticked = [&](int id) { return controlOf<juce::Button>(window, id)->getToggleState(); };
        const auto enabled = [&](int id) { return controlOf(window, id)->isEnabled(); };
        states = {ticked(ImportITunesDialog::tracksBox), ticked(ImportITunesDialog::playlistsBox), enabled(1),
                  enabled(ImportITunesDialog::tracksBox), enabled(ImportITunesDialog::playlistsBox),
                  enabled(ImportITunesDialog::syncBox)};
    });
    return states;
}

class ImportITunesDialogGui : public testing::Test
{
protected:
    // Opens the dialog, lets `script` work it while it is modal, then closes it with No.
    void workDialog(bool reimport, const std::function<void(const std::string& window)>& script)
    {
        ImportITunesDialog dialog(reimport, true, true);
        const auto title = TRANS(reimport ? "itunes_reimport" : "itunes_import").toStdString();
        // The user has to exist before runModalLoop, because that call holds this thread until the
        // click on button 2 ends the loop. A script that returns early still gets the dialog
        // closed.
        ModalUser user([&](ModalUser& u) {
            const auto window = u.waitForWindow(title);
            script(window);
            u.endLoopWith([&] { u.mouse("click", screenCentreOf(window, 2)); });
        });
        dialog.runModalLoop();
        user.finish();
    }

    WindowTestProcess process;
    AlertWindowMessageBoxes boxes;
};
} // namespace

TEST_F(ImportITunesDialogGui, RememberingOnAFirstImportLeavesOnlyCancel)
{
    BoxStates opened{}, remembered{};
    workDialog(false, [&](const std::string& window) {
        opened = boxStatesOf(window);
        ModalUser::mouse("click", screenCentreOf(window, ImportITunesDialog::rememberBox));
        // The click reaches the dialog through the display, not as a direct call, so the states
        // are read again until the change shows. Reading at once could catch the old state.
        ModalUser::waitUntil([&] { return !boxStatesOf(window).okEnabled; });
        remembered = boxStatesOf(window);
    });
    EXPECT_EQ(opened, (BoxStates{true, true, true, true, true, true}));
    // Both ticks survive while all three boxes and OK go disabled, so disabling does not clear a
    // choice.
    EXPECT_EQ(remembered, (BoxStates{true, true, false, false, false, false}));
}

TEST_F(ImportITunesDialogGui, UntickingTracksOnAReimportUnticksPlaylistsAndDisablesOk)
{
    BoxStates unticked{};
    workDialog(true, [&](const std::string& window) {
        ModalUser::mouse("click", screenCentreOf(window, ImportITunesDialog::tracksBox));
        ModalUser::waitUntil([&] { return !boxStatesOf(window).tracksTicked; });
        unticked = boxStatesOf(window);
    });
    // Tracks is unticked but stays enabled, so it can be ticked again. Playlists loses both its
    // tick and its enabled state, and sync is untouched.
    EXPECT_EQ(unticked, (BoxStates{false, false, false, true, false, true}));
}
