// The preferences dialog as a real window under the test's display, clicked and keyed with xdotool.
#include "app/native/AlertWindowMessageBoxes.h"
#include "app/preferences/PreferencesNativeDialog.h"
#include "tests/app/preferences/PreferenceLanguages.h"
#include "tests/app/preferences/PreferenceOwners.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/LiveWindow.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class PreferencesDialogGui : public testing::Test
{
protected:
    WindowTestProcess process;
    AlertWindowMessageBoxes windows;
    PreferenceOwners owners;
    PreferenceLanguages languages;

    // Clicks a point inside the normalisation box's rectangle (7, 35, 222 x 10 dialog units at 1.5 and
    // 1.625 pixels per unit), well right of its text, waits until the box turned, then ends the dialog.
    int toggleNormalisationThen(const std::function<void(const std::string&)>& ending)
    {
        PreferencesNativeDialog dialog(languages.manager);
        ModalUser user([&](ModalUser& u) {
            const auto window = waitForLiveWindow("Preferences");
            juce::Point<int> clientOrigin;
            u.onMessageThread([&] {
                auto* box = controlOf(window, PreferencesNativeDialog::normalizeBox);
                clientOrigin = box->getParentComponent()->getScreenPosition();
            });
            const juce::Point<int> inside{static_cast<int>(std::lround((7 + 200) * 1.5)),
                                          static_cast<int>(std::lround((35 + 5) * 1.625))};
            u.mouse("click", clientOrigin + inside);
            if (!u.waitUntil([&] {
                    return !controlOf<juce::Button>(window, PreferencesNativeDialog::normalizeBox)->getToggleState();
                }))
                throw std::runtime_error("the click did not toggle the box");
            u.endLoopWith([&] { ending(window); });
        });
        const int result = dialog.runModalLoop();
        user.finish();
        return result;
    }
};
} // namespace

// One test: the process holds the program's holders once (they go with the display's shut-down).
TEST_F(PreferencesDialogGui, AClickInsideTheNormaliseBoxTogglesItAndOnlySaveAppliesIt)
{
    const auto before = owners.state();
    ASSERT_TRUE(clipSwitches::useNormalization);
    const std::vector<std::function<void(const std::string&)>> endingsWithoutChange{
        [](const std::string& window) { ModalUser::key(window, "Escape"); },
        [](const std::string& window) { ModalUser::close(window); },
        [](const std::string& window) {
            ModalUser::mouse("click", screenCentreOf(window, PreferencesNativeDialog::cancelButton));
        },
    };
    for (size_t index = 0; index < endingsWithoutChange.size(); ++index)
    {
        EXPECT_EQ(toggleNormalisationThen(endingsWithoutChange[index]), 2) << "ending " << index;
        EXPECT_EQ(owners.state(), before) << "ending " << index;
    }

    // Return presses Save, although the clicked box has the keyboard focus.
    EXPECT_EQ(toggleNormalisationThen([](const std::string& window) { ModalUser::key(window, "Return"); }), 1);
    EXPECT_FALSE(clipSwitches::useNormalization);
    auto expected = before;
    expected[2] = false;
    EXPECT_EQ(owners.state(), expected) << "only normalisation changed";
}
