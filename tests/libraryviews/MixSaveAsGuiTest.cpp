// Save as in the program's real dialog under the test's display: a name typed with xdotool and
// Return; the sqlite3 tool judges the library.
#include "app/native/AlertWindowMessageBoxes.h"
#include "libraryviews/mixes/MixSaveAsDialog.h"
#include "tests/app/ProbeWindow.h"
#include "tests/libraryviews/support/MixFlowFixture.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace mix_save_as_gui
{
// Made before any window of the fixture.
struct WindowProcessFirst
{
    WindowTestProcess process;
    probe_window::DefaultLook look;
};

class MixSaveAsGui : private WindowProcessFirst, public MixFlowFixture
{
protected:
    std::optional<AlertWindowMessageBoxes> windows;
};

TEST_F(MixSaveAsGui, ANameTypedIntoTheDialogAndReturnSaveTheMixAsTheNewCurrentMix)
{
    const auto original = newMixWithClips({addTrackWithFile("typed")});
    view->saveCurrentMixRecord("Original");
    windows.emplace();
    bool typed = false;
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("save_mix_new");
        u.key(window, "ctrl+a");
        u.type(window, "Copy");
        typed = ModalUser::waitUntil(
            [&] { return controlOf<juce::TextEditor>(window, MixSaveAsDialog::nameField)->getText() == "Copy"; });
        u.key(window, "Return");
    });
    view->saveCurrentMixAs();
    user.finish();

    ASSERT_TRUE(typed);
    EXPECT_EQ(names(), "Original|Copy");
    EXPECT_NE(view->getCurrentMixId(), original);
    EXPECT_EQ(mixRow(view->getCurrentMixId(), "name"), "Copy");
}
} // namespace mix_save_as_gui
