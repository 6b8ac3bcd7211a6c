// juce::NativeDialog through the scripted stand-in: its slots, result rules and control helpers.
#include "foundation/dialogs/NativeDialog.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{
// A dialog whose slots record what reached them and run what the test gives them.
class TestDialog : public juce::NativeDialog
{
public:
    using juce::NativeDialog::NativeDialog;

    // One entry for each slot call, in order of arrival; the tests join them into a single string
    // to check the whole course of a run.
    juce::StringArray events;
    std::function<void(TestDialog&)> onInit;
    std::function<bool(TestDialog&, int)> onCommand; // answers whether the command was handled
    std::function<void(TestDialog&, int)> onClosed;

protected:
    bool initDialog() override
    {
        // The event is added before the test's callback runs, here and in the other slots, so it
        // is on record even when the callback throws.
        events.add("init");
        if (onInit)
            onInit(*this);
        return true;
    }
    bool commandReceived(int id) override
    {
        events.add("command " + juce::String(id));
        // Without a callback the command counts as not handled, which leaves it to the dialog's
        // own rules whether the id ends the run.
        return onCommand && onCommand(*this, id);
    }
    void dialogClosed(int result) override
    {
        events.add("closed " + juce::String(result));
        if (onClosed)
            onClosed(*this, result);
    }
};

// The save-as dialog as the program uses it: OK is enabled while the name is not empty.
class SaveAsDialog : public TestDialog
{
public:
    SaveAsDialog() : TestDialog("IDD_SAVE_AS_DIALOG", "Save mix as")
    {
        // Runs on every command, whatever its id, and brings OK (id 1) in line with the text of
        // the name field (1001). It answers false so that pressing OK still ends the dialog.
        onCommand = [](TestDialog& d, int) {
            d.setItemEnabled(1, d.getItemText(1001, {}).isNotEmpty());
            return false;
        };
    }
};
} // namespace

TEST(NativeDialog, ScriptedUserReachesTheSlotsAndOkEndsWithTheTypedText)
{
    RecordingMessageBoxes boxes;
    // The first press meets an OK that is still disabled, as no command has run yet to enable it.
    // Typing sends command 1001, whose handler enables OK, and the second press ends the run with
    // 1.
    boxes.answers = {DialogScript().press(1).type(1001, "Mix A").press(1)};
    SaveAsDialog dialog;
    juce::String name;
    // The text is read in dialogClosed because the controls can still be read there; after the run
    // getItemText would only give its default.
    dialog.onClosed = [&](TestDialog& d, int) { name = d.getItemText(1001, "none"); };

    EXPECT_EQ(dialog.runModalLoop(), 1);

    EXPECT_EQ(dialog.events.joinIntoString(", "), "init, command 1001, command 1, closed 1")
        << "the press on the disabled OK never arrived";
    EXPECT_EQ(name, "Mix A");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, RecordingMessageBoxes::Kind::dialog);
    EXPECT_EQ(boxes.shown[0].message, "IDD_SAVE_AS_DIALOG");
    EXPECT_EQ(boxes.shown[0].title, "Save mix as");
}

TEST(NativeDialog, ResultRules)
{
    // One scripted run with its expected result and events. handleCancel makes commandReceived
    // answer true for id 2, which has to keep the dialog open.
    struct Case
    {
        const char* what;
        const char* resource;
        DialogScript script;
        bool handleCancel;
        int result;
        const char* events;
    };
    // In the second row the handled press of 2 ends nothing, so the script goes on to
    // closeWith(9), which ends the run without a command event. In the last row the press of 1
    // ends the run, so the press of 2 is never delivered.
    const Case cases[] = {
        {"cancel ends with 2", "IDD_SAVE_AS_DIALOG", DialogScript().press(2), false, 2, "init, command 2, closed 2"},
        {"a handled cancel keeps it open", "IDD_SAVE_AS_DIALOG", DialogScript().press(2).closeWith(9), true, 9,
         "init, command 2, closed 9"},
        {"ids above 11 never end it", "IDD_FILE_MISSING_DIALOG", DialogScript().check(1082, true).press(1083).closeWith(4),
         false, 4, "init, command 1082, command 1083, closed 4"},
        {"the first ending wins", "IDD_FILE_MISSING_DIALOG", DialogScript().press(1).press(2), false, 1,
         "init, command 1, closed 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingMessageBoxes boxes;
        boxes.answers = {c.script};
        TestDialog dialog(c.resource, "Title");
        dialog.onCommand = [&](TestDialog&, int id) { return c.handleCancel && id == 2; };
        EXPECT_EQ(dialog.runModalLoop(), c.result);
        EXPECT_EQ(dialog.events.joinIntoString(", "), c.events);
    }
}

TEST(NativeDialog, OnlyClicksSelectionsAndEditChangesReachTheDialog)
{
    RecordingMessageBoxes boxes;
    TestDialog dialog("IDD_PREFERENCES_DIALOG", "Preferences");
    dialog.onInit = [](TestDialog& d) {
        // Each control id is 1000 plus its notification code, so the events tell which codes got
        // through: 0, 1, 5 and 0x300 (1000 + 768 = 1768) do, while 2 and 0x400 are dropped.
        for (int code : {0, 1, 2, 5, 0x300, 0x400})
            d.controlNotified(1000 + code, code);
    };
    // With no script the run ends as cancelled, with result 2 and without a command 2 event.
    dialog.runModalLoop();
    EXPECT_EQ(dialog.events.joinIntoString(", "), "init, command 1000, command 1001, command 1005, command 1768, closed 2");
}

TEST(NativeDialog, FailuresAnswerMinusOneAtOnce)
{
    CapturingLogger log;
    juce::Logger::setCurrentLogger(&log);
    {
        // This dialog has to run before boxes is created below, as that object becomes the
        // service. Without a service no slot is called at all.
        TestDialog noService("IDD_SAVE_AS_DIALOG", "Title");
        EXPECT_EQ(noService.runModalLoop(), -1);
        EXPECT_TRUE(noService.events.isEmpty());
    }
    juce::Logger::setCurrentLogger(nullptr);

    RecordingMessageBoxes boxes;
    // Here a service exists but does not know the resource, so the run fails before initDialog.
    TestDialog missing("IDD_NO_SUCH_DIALOG", "Title");
    EXPECT_EQ(missing.runModalLoop(), -1);
    EXPECT_TRUE(missing.events.isEmpty());

    // Takes any arguments and returns bool, so the same lambda fits all three slots; the two that
    // return void ignore the result type.
    const auto fail = [](auto&&...) -> bool { throw std::runtime_error("slot failed"); };
    TestDialog initFails("IDD_SAVE_AS_DIALOG", "Title");
    initFails.onInit = fail;
    // This press is never delivered, since the exception in initDialog ends the run first.
    boxes.answers = {DialogScript().press(2)};
    EXPECT_EQ(initFails.runModalLoop(), -1);
    EXPECT_EQ(initFails.events.joinIntoString(", "), "init");

    TestDialog commandFails("IDD_SAVE_AS_DIALOG", "Title");
    commandFails.onCommand = fail;
    // The first text triggers the exception, and the second shows that nothing more is delivered
    // after it.
    boxes.answers = {DialogScript().type(1001, "x").type(1001, "y")};
    EXPECT_EQ(commandFails.runModalLoop(), -1);
    EXPECT_EQ(commandFails.events.joinIntoString(", "), "init, command 1001") << "no further command, no dialogClosed";

    TestDialog closeFails("IDD_SAVE_AS_DIALOG", "Title");
    closeFails.onClosed = fail;
    // An exception in dialogClosed turns the result into -1 even though the dialog had already
    // ended.
    EXPECT_EQ(closeFails.runModalLoop(), -1);
}

TEST(NativeDialog, ProgressBarRangeIsSetOnceAndValuesAreClamped)
{
    RecordingMessageBoxes boxes;
    TestDialog dialog("IDD_PROGRESS_DIALOG", "Progress");
    std::vector<int> positions;
    dialog.onInit = [&](TestDialog& d) {
        // Values are scaled to 0..1000, rounded and clamped: 0.4567 gives 457, 1.7 gives 1000,
        // -0.2 gives 0 and 0.0005 gives 1. NaN has to come out as 0; it passes no ordinary range
        // comparison, and converting it to int is undefined.
        for (double value : {0.4567, 1.7, -0.2, 0.0005, std::nan("")})
        {
            d.setProgressBar(1075, value);
            // Read while the dialog runs, to catch the position after every call; once the run is
            // over only the final state is left, in lastDialogControls.
            positions.push_back(boxes.runningDialog->controls.at(1075).progressPosition);
        }
        d.setProgressBar(4242, 0.5); // no such control: nothing happens
    };
    dialog.runModalLoop();
    EXPECT_EQ(positions, (std::vector<int>{457, 1000, 0, 1, 0}));
    const auto& bar = boxes.lastDialogControls.at(1075);
    EXPECT_EQ(bar.progressRange, (std::pair{0, 1000}));
    // Five calls on the bar changed the range once, so the later calls must not set it again.
    EXPECT_EQ(bar.progressRangeChanges, 1);
}

TEST(NativeDialog, HelpersReadAndSetTheRunningControls)
{
    RecordingMessageBoxes boxes;
    TestDialog dialog("IDD_PREFERENCES_DIALOG", "Preferences");
    dialog.onInit = [&](TestDialog& d) {
        // Id 0 means the dialog itself, so this changes its title, as the check of shown after the
        // run confirms.
        d.setItemText(0, "Renamed");
        EXPECT_EQ(d.getItemText(1011, "default"), "Language") << "a resource placeholder";
        d.setItemText(1011, "");
        // An empty control text counts as no text, so the caller's default comes back.
        EXPECT_EQ(d.getItemText(1011, "default"), "default");
        d.setItemText(1011, juce::String::repeatedString("x", 600));
        // Reading gives at most 511 characters, so the rest of the 600 is cut off.
        EXPECT_EQ(d.getItemText(1011, {}).length(), 511);

        d.fillComboBox(1010, {"English", "Deutsch"});
        // A second fill appends to the items already there and selects nothing, so index 2 below
        // is "Japanese".
        d.fillComboBox(1010, {"Japanese"});
        EXPECT_EQ(d.getComboBoxSelection(1010), -1);
        d.setComboBoxSelection(1010, 2);
        EXPECT_EQ(d.getComboBoxSelection(1010), 2);

        d.setItemChecked(106, true);
        EXPECT_TRUE(d.isItemChecked(106));
        EXPECT_FALSE(d.isItemChecked(100));
        d.setItemEnabled(1013, false);
        // Hiding the box makes the script's later click on 107 ineffective: it stays unchecked and
        // sends no command.
        d.setItemVisible(107, false);
        d.setItemEnabled(4242, false); // no such control: nothing happens
        d.selectAllAndFocus(4242);
    };
    // The user's selection moves the combo box from 2 to 0 and sends command 1010. The selection
    // set from code in onInit sent none, which is why that command appears only once.
    boxes.answers = {DialogScript().select(1010, 0).check(107, true).press(1)};
    EXPECT_EQ(dialog.runModalLoop(), 1);

    EXPECT_EQ(dialog.events.joinIntoString(", "), "init, command 1010, command 1, closed 1")
        << "the hidden box cannot be clicked";
    EXPECT_EQ(boxes.shown.at(0).title, "Renamed");
    const auto& controls = boxes.lastDialogControls;
    EXPECT_EQ(controls.at(1010).items, (juce::StringArray{"English", "Deutsch", "Japanese"}));
    EXPECT_EQ(controls.at(1010).selection, 0);
    EXPECT_FALSE(controls.at(1013).enabled);
    EXPECT_FALSE(controls.at(107).visible);
    EXPECT_FALSE(controls.at(107).checked);
}

TEST(NativeDialog, HelpersOutsideARunDoNothing)
{
    // runModalLoop is never called here, so there are no controls to act on: the setters and
    // endDialog have no effect, and the getters fall back to the default text, -1 and false.
    TestDialog dialog("IDD_SAVE_AS_DIALOG", "Title");
    dialog.setItemText(1000, "x");
    dialog.endDialog(1);
    dialog.setProgressBar(1075, 0.5);
    EXPECT_EQ(dialog.getItemText(1000, "default"), "default");
    EXPECT_EQ(dialog.getComboBoxSelection(1010), -1);
    EXPECT_FALSE(dialog.isItemChecked(100));
}
