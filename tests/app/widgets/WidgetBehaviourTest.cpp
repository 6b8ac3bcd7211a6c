// The widgets' behaviour without a window: tool selection, the button dispatcher, the stopwatch and
// the message-box shortcuts.
#include "app/widgets/ButtonListenerHandler.h"
#include "app/widgets/DraggableTextButton.h"
#include "app/widgets/MessageBoxShortcuts.h"
#include "app/widgets/StopWatch.h"
#include "foundation/signals/Signal.h"
#include "tests/app/widgets/WidgetFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace
{
// Exercises widgets and helpers directly, with no window, and reads results from toggle states,
// listener records and a recording message-box service. WidgetFixture supplies JUCE's start-up and
// the default look, so widgets are built inside the test bodies, after it. Some effects are
// immediate, others are posted as messages; the tests run the message loop for the latter. A
// runMessagesUntil() call whose condition is constantly false simply runs for its whole time,
// which gives unwanted notifications a chance to show up.
class WidgetBehaviour : public testing::Test, protected WidgetFixture
{
};

struct ClickCounter : juce::Button::Listener
{
    int clicks = 0, stateChanges = 0;
    void buttonClicked(juce::Button*) override { ++clicks; }
    void buttonStateChanged(juce::Button*) override { ++stateChanges; }
};

// Registers a click handler for first and a state handler for second; third stays unregistered.
class DispatchOwner : public ButtonListenerHandler<DispatchOwner>
{
public:
    juce::TextButton first{"first"}, second{"second"}, third{"third"};
    juce::StringArray calls;

    // The third button gets the owner as a plain JUCE listener, so its events do reach the
    // dispatcher but find no handler there. Leaving it unconnected would not test the lookup.
    DispatchOwner()
    {
        addClickHandler(&first, &DispatchOwner::firstClicked);
        addStateChangeHandler(&second, &DispatchOwner::secondChanged);
        third.addListener(this);
    }

private:
    void firstClicked(juce::Button* button) { calls.add("click " + button->getName()); }
    void secondChanged(juce::Button* button) { calls.add("state " + button->getName()); }
};
} // namespace

TEST_F(WidgetBehaviour, SelectingAToolTypeTurnsOnExactlyItsButtonWithoutTelling)
{
    DraggableTextButton loop("LOOP", 3, true), cut("CUT", 5, false);
    ClickCounter heard;
    loop.addListener(&heard);
    cut.addListener(&heard);

    // Each button compares the type with its own: 5 turns CUT on and LOOP off, and 3 reverses
    // that. The buttons have no common parent, so JUCE's radio groups could not do this for them.
    for (auto* button : {&loop, &cut})
        button->onTypeSelected(5);
    EXPECT_FALSE(loop.getToggleState());
    EXPECT_TRUE(cut.getToggleState());
    for (auto* button : {&loop, &cut})
        button->onTypeSelected(3);
    EXPECT_TRUE(loop.getToggleState());
    EXPECT_FALSE(cut.getToggleState());
    // Gives a click notification that was posted rather than sent directly the time to arrive
    // before the count is read.
    runMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(heard.clicks, 0);
    EXPECT_EQ(DraggableTextButton::getFont(), juce::Font(11.0f, juce::Font::bold));
}

TEST_F(WidgetBehaviour, ToolButtonHoldsItsConnectionUntilItGoes)
{
    lite::signals::Signal<void(int)> currentTool;
    {
        DraggableTextButton loop("LOOP", 3, true);
        // The callback keeps a reference to the button, so the connection must end with the
        // button. Handing it over ties the two lifetimes together.
        loop.holdConnection(currentTool.connect([&loop](int type) { loop.onTypeSelected(type); }));
        currentTool.emit(3);
        EXPECT_TRUE(loop.getToggleState());
    }
    currentTool.emit(3); // would reach a destroyed button if the connection outlived it
    SUCCEED();
}

TEST_F(WidgetBehaviour, DispatcherCallsTheRegisteredMemberAndIgnoresOtherButtons)
{
    DispatchOwner owner;
    // triggerClick() only posts a message, so no handler has run when it returns. The first wait
    // ends with the first call; the extra 50 ms let the third button's click come through as well,
    // should it be dispatched.
    owner.first.triggerClick();
    owner.third.triggerClick();
    runMessagesUntil([&] { return owner.calls.size() >= 1; }, 1000);
    runMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(owner.calls, juce::StringArray{"click first"});

    owner.calls.clear();
    // setState() notifies listeners before it returns, so no loop is needed. The first button is
    // registered for clicks only, and its change of state must not be taken for one.
    owner.second.setState(juce::Button::buttonOver);
    owner.first.setState(juce::Button::buttonOver);
    owner.third.setState(juce::Button::buttonOver);
    EXPECT_EQ(owner.calls, juce::StringArray{"state second"});

    owner.removeButton(&owner.second);
    // Going from over to normal is a real change, which JUCE would report to a listener; setting
    // the same state again would be silent and prove nothing.
    owner.second.setState(juce::Button::buttonNormal);
    EXPECT_EQ(owner.calls.size(), 1);
}

TEST_F(WidgetBehaviour, StopWatchRunsUntilItsIntervalHasPassed)
{
    StopWatch watch;
    // The start is read before the timer is set, so the measured span cannot come out too short
    // through the order of calls. The check allows 10 ms less than the interval for coarse clocks,
    // and the unsigned difference survives a wrap of the counter.
    const auto start = juce::Time::getMillisecondCounter();
    watch.startTimer(300);
    EXPECT_TRUE(watch.isTimerRunning());
    ASSERT_TRUE(runMessagesUntil([&] { return !watch.isTimerRunning(); }, 5000));
    EXPECT_GE(juce::Time::getMillisecondCounter() - start, 290u);
}

TEST_F(WidgetBehaviour, MessageBoxShortcutsReachTheServiceWithIconsTextsAndButtons)
{
    RecordingMessageBoxes boxes;
    // The plain message takes no answer, so the three values go to the later boxes in order: 1
    // becomes true, 0 becomes false, and 2 is returned as it is.
    boxes.answers = {1, 0, 2};
    showNativeMessageBox(juce::MessageBoxIconType::InfoIcon, "Done", "Copied", "Fine");
    EXPECT_TRUE(showNativeOkCancelBox(juce::MessageBoxIconType::WarningIcon, "Remove", "Remove the mix?"));
    EXPECT_FALSE(showNativeOkCancelBox(juce::MessageBoxIconType::NoIcon, "Retry", "Again?", "Yes", "No"));
    EXPECT_EQ(showNativeYesNoCancelBox(juce::MessageBoxIconType::QuestionIcon, "Save", "Save changes?", "", "Discard"), 2);

    using Kind = RecordingMessageBoxes::Kind;
    // Stops the test here if a box is missing, because the checks below index up to s[3].
    ASSERT_EQ(boxes.shown.size(), 4u);
    const auto& s = boxes.shown;
    EXPECT_EQ(s[0].kind, Kind::message);
    EXPECT_EQ(s[0].icon, MessageBoxIcon::information);
    EXPECT_EQ(s[0].message, "Copied");
    EXPECT_EQ(s[0].buttons, juce::StringArray{"Fine"});
    EXPECT_EQ(s[1].kind, Kind::okCancel);
    EXPECT_EQ(s[1].icon, MessageBoxIcon::warning);
    EXPECT_EQ(s[1].title, "Remove");
    EXPECT_EQ(s[1].buttons, (juce::StringArray{"", ""}));
    EXPECT_EQ(s[2].icon, MessageBoxIcon::none);
    EXPECT_EQ(s[2].buttons, (juce::StringArray{"Yes", "No"}));
    EXPECT_EQ(s[3].kind, Kind::yesNoCancel);
    EXPECT_EQ(s[3].icon, MessageBoxIcon::question);
    // Discard stays second of three: a button text that is not given still keeps its place in the
    // list.
    EXPECT_EQ(s[3].buttons, (juce::StringArray{"", "Discard", ""}));
}
