// The missing-track question as a real window under the test's display, worked with xdotool.
#include "app/native/AlertWindowMessageBoxes.h"
#include "exchange/trackops/MissingTrackDialog.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace
{
// Checks the dialog from both sides of its modal loop: the main thread blocks in the loop while a
// second thread plays the user with real clicks. That thread records the box's state and label
// before and after its click, and the checks run once the loop has returned. The fixture's own
// translations make the expected label independent of language files.
class MissingTrackDialogGui : public testing::Test
{
protected:
    MissingTrackDialogGui()
    {
        // JUCE takes ownership of the mappings passed to setCurrentMappings, so this plain new has
        // no delete; the destructor's nullptr frees them.
        auto* texts = new juce::LocalisedStrings("\"auto_locate_related_files\" = \"Locate the related files too\"\n"
                                                 "\"skip\" = \"Skip\"\n",
                                                 false);
        juce::LocalisedStrings::setCurrentMappings(texts);
    }
    ~MissingTrackDialogGui() override { juce::LocalisedStrings::setCurrentMappings(nullptr); }

    WindowTestProcess process;
    AlertWindowMessageBoxes boxes;
};
} // namespace

TEST_F(MissingTrackDialogGui, UntickingTheBoxThenSkipEndsWithSkipAndNoRelatedLocating)
{
    MissingTrackDialog dialog("Missing track", "The file /music/gone.mp3 does not exist.");
    // Both start at the opposite of what is expected, so neither check can pass unless the user's
    // script has written its value.
    bool openedTicked = false, tickedAfterClick = true;
    juce::String boxText;
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Missing track");
        ModalUser::onMessageThread([&] {
            const auto* box = controlOf<juce::Button>(window, MissingTrackDialog::autoLocateBox);
            openedTicked = box->getToggleState();
            boxText = box->getButtonText();
        });
        u.mouse("click", screenCentreOf(window, MissingTrackDialog::autoLocateBox));
        // The click arrives through the X server some time after xdotool sends it, so the state is
        // polled on the message thread until it flips.
        ModalUser::waitUntil([&] {
            ModalUser::onMessageThread([&] {
                tickedAfterClick = controlOf<juce::Button>(window, MissingTrackDialog::autoLocateBox)->getToggleState();
            });
            return !tickedAfterClick;
        });
        u.endLoopWith([&] { u.mouse("click", screenCentreOf(window, MissingTrackDialog::skipButton)); });
    });
    const int result = dialog.runModalLoop();
    user.finish();

    EXPECT_TRUE(openedTicked);
    EXPECT_EQ(boxText, "Locate the related files too");
    EXPECT_FALSE(tickedAfterClick);
    EXPECT_EQ(result, MissingTrackDialog::skipButton);
    EXPECT_FALSE(dialog.getAutoLocateRelated());
}
