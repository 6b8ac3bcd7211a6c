// Dialog resources as real windows under the test's display, worked with xdotool from a user thread
// while the test's thread runs the modal loop.
#include "app/VantrelleLookAndFeel.h"
#include "app/native/AlertWindowMessageBoxes.h"
#include "app/native/DialogProgressBar.h"
#include "foundation/dialogs/NativeDialog.h"
#include "foundation/timers/MessageThreadTimerDriver.h"
#include "foundation/timers/Timer.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// A dialog that records its commands; on the save-as resource OK follows the name field as the
// program's save-as dialog does.
class WindowDialog : public juce::NativeDialog
{
public:
    using juce::NativeDialog::NativeDialog;

    // Ids in the order they arrived; the tests compare the whole list, so a repeated or missing
    // command shows.
    std::vector<int> commands;
    // Atomic because the user function reads it while the modal loop runs on the test's thread.
    std::atomic<bool> closed{false};
    // Copied from field 1001 as the dialog closes, so a test can still check the text after the
    // loop has returned.
    juce::String nameAtClose;
    std::function<void(WindowDialog&)> onInit;
    // The answer commandReceived gives for an id. False leaves the command to the dialog's own
    // handling, so 1 and 2 close it; true claims it and the dialog stays open.
    std::function<bool(int)> handles = [](int) { return false; };

protected:
    bool initDialog() override
    {
        if (onInit)
            onInit(*this);
        return true;
    }
    bool commandReceived(int id) override
    {
        // Recorded before handles is asked, so a claimed command appears in the list as well.
        commands.push_back(id);
        if (getResourceName() == "IDD_SAVE_AS_DIALOG" && id == 1001)
            setItemEnabled(1, getItemText(1001, {}).isNotEmpty());
        return handles(id);
    }
    void dialogClosed(int) override
    {
        nameAtClose = getItemText(1001, {});
        closed = true;
    }
};

// The members are built in this order and destroyed in reverse, so the window process is there
// before the message boxes and outlives them.
class ResourceDialogGui : public testing::Test
{
protected:
    WindowTestProcess process;
    AlertWindowMessageBoxes boxes;
};

// The tool prints width and height as text separated by a space; the area starts at the origin, so
// window positions on the screen can be compared with it directly.
juce::Rectangle<int> displayArea()
{
    std::istringstream size(runTool("xdotool", {"getdisplaygeometry"}));
    int width = 0, height = 0;
    size >> width >> height;
    return {0, 0, width, height};
}
} // namespace

TEST_F(ResourceDialogGui, SaveAsWindowIsCentredHoldsItsControlsAndGivesBackTheNameTypedOnceOkIsPressed)
{
    WindowDialog dialog("IDD_SAVE_AS_DIALOG", "Save mix as");
    xtools::Geometry geometry{};
    // Each flag starts at the opposite of the value expected below, so a user function that stops
    // early fails the test instead of passing it.
    bool controlsMapped = false, okEnabledAtFirst = true, openAfterReturnWithOkDisabled = false;
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Save mix as");
        geometry = xtools::windowGeometry(window);
        // JUCE components belong to the message thread, so the user's thread hands over the look
        // at the controls instead of reading them itself.
        u.onMessageThread([&] {
            controlsMapped = controlOf<juce::Label>(window, 1000) != nullptr
                             && controlOf<juce::TextEditor>(window, 1001) != nullptr
                             && controlOf<juce::TextButton>(window, 1) != nullptr
                             && controlOf<juce::TextButton>(window, 2) != nullptr;
            okEnabledAtFirst = controlOf(window, 1)->isEnabled();
        });
        // The name is still empty and OK disabled, so Return must do nothing; the pause gives a
        // dialog that closes by mistake the time to show it.
        u.key(window, "Return");
        u.pause(300);
        openAfterReturnWithOkDisabled = !dialog.closed;
        u.type(window, "Mix A");
        // "Mix A" has five characters, the space included, and each one changes the field, which
        // makes five 1001 commands. Clicking before the fifth could close the dialog on an
        // incomplete name.
        u.waitUntil([&] { return dialog.commands.size() == 5; });
        u.endLoopWith([&] { u.mouse("click", screenCentreOf(window, 1)); });
    });
    const int result = dialog.runModalLoop();
    user.finish();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.nameAtClose, "Mix A");
    EXPECT_TRUE(controlsMapped);
    EXPECT_FALSE(okEnabledAtFirst);
    EXPECT_TRUE(openAfterReturnWithOkDisabled);
    EXPECT_EQ(dialog.commands, (std::vector<int>{1001, 1001, 1001, 1001, 1001, 1})) << "one command per change";

    // 225 x 62 dialog units at 1.5 and 1.625 pixels, centred in the work area.
    EXPECT_EQ(geometry.width, 338);
    // The height is 62 x 1.625 = 100.75, which becomes 101, and the width above is 225 x 1.5 =
    // 337.5, which becomes 338.
    EXPECT_EQ(geometry.height, 101);
    const auto centre = displayArea().getCentre();
    // One pixel of tolerance, because halving in integers drops a half: 101 / 2 is 50.
    EXPECT_NEAR(geometry.x + geometry.width / 2, centre.x, 1);
    EXPECT_NEAR(geometry.y + geometry.height / 2, centre.y, 1);
}

TEST_F(ResourceDialogGui, ReturnPressesTheEnabledOkEscapeAndTheCloseBoxCancelUnlessHandled)
{
    enum class Action { typeAndReturn, escape, closeBox };
    struct Case
    {
        const char* what;
        Action action;
        // When true, the dialog claims command 2, so Escape is recorded but does not close it, and
        // the user function has to end the loop.
        bool handlesCancel;
        int result;
        std::vector<int> commands;
    };
    // A single typed "x" gives one 1001, then Return presses OK and gives 1. Escape and the close
    // box both arrive as command 2, which is also the loop's result unless it is claimed; then the
    // result is the 5 passed to endDialog.
    for (const auto& c : {Case{"Return with OK enabled", Action::typeAndReturn, false, 1, {1001, 1}},
                          Case{"Escape", Action::escape, false, 2, {2}},
                          Case{"close box", Action::closeBox, false, 2, {2}},
                          Case{"handled Escape", Action::escape, true, 5, {2}}})
    {
        SCOPED_TRACE(c.what);
        WindowDialog dialog("IDD_SAVE_AS_DIALOG", "Answer me");
        dialog.handles = [&](int id) { return c.handlesCancel && id == 2; };
        bool stayedOpen = false;
        ModalUser user([&](ModalUser& u) {
            const auto window = u.waitForWindow("Answer me");
            if (c.action == Action::typeAndReturn)
                u.repeatUntil([&] { u.type(window, "x"); }, [&] { return dialog.commands.size() == 1; });
            // The one action under test, kept in a lambda because the claimed case repeats it
            // until its command is seen, while the other cases expect it to end the loop.
            const auto end = [&] {
                c.action == Action::closeBox ? u.close(window)
                                             : u.key(window, c.action == Action::escape ? "Escape" : "Return");
            };
            if (c.handlesCancel)
            {
                u.repeatUntil(end, [&] { return dialog.commands.size() == 1; });
                // The command has arrived by now; the wait shows that the dialog remains open
                // after it. Without the endDialog that follows, nothing would end the loop.
                u.pause(400);
                stayedOpen = !dialog.closed;
                dialog.endDialog(5);
            }
            else
                u.endLoopWith(end);
        });
        EXPECT_EQ(dialog.runModalLoop(), c.result);
        user.finish();
        EXPECT_EQ(dialog.commands, c.commands);
        // stayedOpen is set only in the claimed case and remains false in the others, so one
        // comparison serves all four.
        EXPECT_EQ(stayedOpen, c.handlesCancel);
    }
}

TEST_F(ResourceDialogGui, TimersKeepFiringInsideAndEndDialogFromAWorkerEndsTheLoopAtTheQuarterPoint)
{
    struct JuceCounter : juce::Timer
    {
        // Atomic because the callback increments it while the user function reads it from its own
        // thread.
        std::atomic<int> calls{0};
        void timerCallback() override { ++calls; }
    } juceTimer;
    struct ProgramCounter : timing::Timer
    {
        std::atomic<int> calls{0};
        void timerCallback() override { ++calls; }
    } programTimer;
    timing::MessageThreadTimerDriver driver;

    WindowDialog dialog("IDD_PROGRESS_DIALOG", "Working");
    int juceCalls = 0, programCalls = 0;
    xtools::Geometry geometry{};
    ModalUser user([&](ModalUser& u) {
        geometry = xtools::windowGeometry(u.waitForWindow("Working"));
        // Both timers start before the loop, so calls may have been counted already; only the
        // difference over the pause shows that they fire inside it.
        const int juceBefore = juceTimer.calls, programBefore = programTimer.calls;
        u.pause(600);
        juceCalls = juceTimer.calls - juceBefore;
        programCalls = programTimer.calls - programBefore;
        // Called straight from the user's thread, without a key or a click; the 7 must come back
        // as the loop's result.
        dialog.endDialog(7);
    });
    juceTimer.startTimer(40);
    programTimer.startTimer(40);
    const int result = dialog.runModalLoop();
    user.finish();
    juceTimer.stopTimer();
    programTimer.stopTimer();

    EXPECT_EQ(result, 7);
    // 600 ms at a 40 ms interval allows about 15 calls, so a minimum of 5 leaves room for a slow
    // machine.
    EXPECT_GE(juceCalls, 5);
    EXPECT_GE(programCalls, 5);
    // A dialog that is not centred opens at the work area's quarter point.
    const auto area = displayArea();
    // On a display of 1280 x 1024, for example, the window's corner is expected at (320, 256).
    EXPECT_EQ(geometry.x, area.getWidth() / 4);
    EXPECT_EQ(geometry.y, area.getHeight() / 4);
}

TEST_F(ResourceDialogGui, EndingWhileAButtonIsHeldWaitsForItsRelease)
{
    WindowDialog dialog("IDD_SAVE_AS_DIALOG", "Hold OK");
    // On this resource OK starts disabled while the name is empty, and a disabled button could not
    // be held down.
    dialog.onInit = [](WindowDialog& d) { d.setItemEnabled(1, true); };
    // Every command is claimed, so the click completed by the release cannot close the dialog with
    // 1; the expected 7 can come only from endDialog.
    dialog.handles = [](int) { return true; };
    bool pressed = false, openWhileHeld = false;
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Hold OK");
        const auto ok = screenCentreOf(window, 1);
        u.mouse("mousedown", ok);
        // The end has to be requested while the button is really down; without this wait it could
        // overtake the press and close the dialog at once.
        pressed = u.waitUntil([&] { return controlOf<juce::TextButton>(window, 1)->isDown(); });
        dialog.endDialog(7);
        // Half a second in which the dialog must stay open although its end has been requested;
        // the release that follows lets it go.
        u.pause(500);
        openWhileHeld = !dialog.closed;
        u.mouse("mouseup", ok);
    });
    const int result = dialog.runModalLoop();
    user.finish();

    EXPECT_TRUE(pressed);
    EXPECT_TRUE(openWhileHeld);
    EXPECT_EQ(result, 7);
}

TEST_F(ResourceDialogGui, HelpersActOnTheMappedControls)
{
    WindowDialog dialog("IDD_PREFERENCES_DIALOG", "Preferences");
    juce::String longText, emptyText;
    dialog.onInit = [&](WindowDialog& d) {
        // Item 0 is the dialog itself: its text becomes the window's title, which is why the user
        // function waits for "Renamed" and not "Preferences".
        d.setItemText(0, "Renamed");
        d.fillComboBox(1010, {"English", "Deutsch"});
        // The index counts from zero, so 1 selects "Deutsch".
        d.setComboBoxSelection(1010, 1);
        d.setItemEnabled(1013, false);
        d.setItemVisible(107, false);
        d.setItemChecked(106, true);
        // 600 characters go in and 511 are expected back, so reading an item's text has an upper
        // limit.
        d.setItemText(1011, juce::String::repeatedString("x", 600));
        longText = d.getItemText(1011, {});
        // An item with empty text gives the caller's default back, here "default", rather than an
        // empty string.
        d.setItemText(1012, {});
        emptyText = d.getItemText(1012, "default");
    };
    bool mapped = false;
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Renamed");
        u.onMessageThread([&] {
            // Reads the effects of the helpers from the real controls. Box 100 was left alone and
            // must be unchecked, so a helper that checked the wrong box would be noticed.
            const auto* languages = controlOf<juce::ComboBox>(window, 1010);
            mapped = languages->getNumItems() == 2 && languages->getText() == "Deutsch"
                     && languages->getSelectedItemIndex() == 1 && !controlOf(window, 1013)->isEnabled()
                     && !controlOf(window, 107)->isVisible()
                     && controlOf<juce::ToggleButton>(window, 106)->getToggleState()
                     && !controlOf<juce::ToggleButton>(window, 100)->getToggleState();
        });
        u.endLoopWith([&] { u.key(window, "Escape"); });
    });
    EXPECT_EQ(dialog.runModalLoop(), 2);
    user.finish();

    EXPECT_TRUE(mapped);
    EXPECT_EQ(longText.length(), 511);
    EXPECT_EQ(emptyText, "default");
}

TEST_F(ResourceDialogGui, ProgressBarShowsFullAndEmptyAsClamped)
{
    WindowDialog dialog("IDD_PROGRESS_DIALOG", "Copying");
    // Above the range on purpose: 1.7 must show as 1.0, as the -0.2 sent later must show as 0.0.
    dialog.onInit = [](WindowDialog& d) { d.setProgressBar(1075, 1.7); };
    const auto shot = std::filesystem::path(std::getenv("HOME")) / "progress.png";
    std::string fullLeft, fullRight, emptyLeft, emptyRight;
    // -1 lies outside the clamped range, so a share that was never read cannot pass.
    double fullShare = -1, emptyShare = -1;
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Copying");
        juce::Rectangle<int> bar;
        // Fetches the share and the bar's place on the screen together on the message thread; the
        // pixel samples after it depend on those bounds.
        const auto read = [&](double& share) {
            u.onMessageThread([&] {
                auto* control = controlOf<DialogProgressBar>(window, 1075);
                share = control->getProportion();
                bar = control->getScreenBounds();
            });
        };
        u.pause(200);
        read(fullShare);
        xtools::screenshot(shot);
        fullLeft = xtools::pixelColour(shot, bar.getX() + 2, bar.getCentreY());
        // getRight() lies one past the last column, so subtracting 3 samples two pixels inside the
        // edge, matching the +2 on the left.
        fullRight = xtools::pixelColour(shot, bar.getRight() - 3, bar.getCentreY());
        dialog.setProgressBar(1075, -0.2); // from this thread, as a job's progress comes
        u.pause(200);
        read(emptyShare);
        xtools::screenshot(shot);
        emptyLeft = xtools::pixelColour(shot, bar.getX() + 2, bar.getCentreY());
        emptyRight = xtools::pixelColour(shot, bar.getRight() - 3, bar.getCentreY());
        dialog.endDialog(2);
    });
    dialog.runModalLoop();
    user.finish();

    EXPECT_EQ(fullShare, 1.0);
    EXPECT_EQ(emptyShare, 0.0);
    // Equal colours at both ends mean that the fill covers the whole bar or none of it; the last
    // check tells the two apart.
    EXPECT_EQ(fullLeft, fullRight) << "a full bar";
    EXPECT_EQ(emptyLeft, emptyRight) << "an empty bar";
    EXPECT_NE(fullLeft, emptyLeft);
}

// In the program's look a dialog's face is painted (the window leaves it unfilled, which showed black)
// and its label is drawn on it in a colour of its own.
TEST_F(ResourceDialogGui, InTheProgramsLookTheFaceIsPaintedAndTheLabelReadableOnIt)
{
    VantrelleLookAndFeel look;
    // Set before the dialog is made, so that its controls are created under this look.
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    WindowDialog dialog("IDD_SAVE_AS_DIALOG", "Save mix as");
    const auto shot = std::filesystem::path(std::getenv("HOME")) / "face.png";
    std::string face;
    int labelColours = 0;
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Save mix as");
        juce::Rectangle<int> label;
        u.onMessageThread([&] { label = controlOf<juce::Label>(window, 1000)->getScreenBounds(); });
        u.pause(200);
        xtools::screenshot(shot);
        // Two pixels above and left of the label lies the bare face of the dialog, clear of any
        // text.
        face = xtools::pixelColour(shot, label.getX() - 2, label.getY() - 2);
        labelColours = xtools::colourCount(shot, {label.getX(), label.getY(), label.getWidth(), label.getHeight()});
        dialog.endDialog(2);
    });
    dialog.runModalLoop();
    user.finish();
    // The default is a plain pointer to a local object, so it is reset before that object goes out
    // of scope.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);

    EXPECT_EQ(face, "191919");
    EXPECT_GT(labelColours, 1) << "the label's text stands out from the face";
}
