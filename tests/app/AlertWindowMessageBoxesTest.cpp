// The program's boxes as JUCE alert windows under the test's display, in a test language whose
// button texts differ from their keys, clicked and keyed with xdotool from a user thread.
#include "app/native/AlertWindowMessageBoxes.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace
{
// The members are built before the constructor body installs the test language, and the destructor
// body removes it before they go. setCurrentMappings takes ownership of the object, so passing
// nullptr also deletes it.
class MessageBoxGui : public testing::Test
{
protected:
    MessageBoxGui()
    {
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
            "language: Test\ncountries: xx\n\n\"ok\" = \"Fine\"\n\"cancel\" = \"Drop\"\n\"yes\" = \"Sure\"\n"
            "\"no\" = \"Nope\"\n",
            false));
    }
    ~MessageBoxGui() override { juce::LocalisedStrings::setCurrentMappings(nullptr); }

    WindowTestProcess process;
    AlertWindowMessageBoxes boxes;
};

// What a box shows, read on the message thread.
struct ShownBox
{
    // Button texts and centres are filled together, so one index serves both lists.
    juce::StringArray buttons;
    std::vector<juce::Point<int>> buttonCentres;
    juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
};

// Called from the user thread, while components may only be touched on the message thread, so the
// reading is handed over to it. If the window isn't an alert window the result stays empty.
ShownBox shownBox(const std::string& window)
{
    ShownBox shown;
    ModalUser::onMessageThread([&] {
        auto* box = dynamic_cast<juce::AlertWindow*>(ModalUser::componentOf(window));
        if (box == nullptr)
            return;
        shown.icon = box->getAlertType();
        for (auto* child : box->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child))
            {
                shown.buttons.add(button->getButtonText());
                shown.buttonCentres.push_back(button->getScreenBounds().getCentre());
            }
    });
    return shown;
}

// Clicks the button of that index, or presses Escape for index -1.
void answer(ModalUser& user, const std::string& window, const ShownBox& shown, int index)
{
    if (index < 0)
        user.key(window, "Escape");
    else
        user.mouse("click", shown.buttonCentres.at(static_cast<size_t>(index)));
}
} // namespace

TEST_F(MessageBoxGui, YesNoCancelShowsTranslatedTextsAndAnswersTheButtonClicked)
{
    // Pairs of button index and expected return value: yes is 1, no is 2 and cancel is 0. Escape
    // has to give the same answer as cancel.
    for (const auto& [button, expected] : {std::pair{0, 1}, {1, 2}, {2, 0}, {-1, 0}})
    {
        SCOPED_TRACE(button);
        ShownBox shown;
        // The user has to exist before the box is shown, because that call returns only once the
        // box is answered.
        ModalUser user([&](ModalUser& u) {
            const auto window = u.waitForWindow("Save changes?");
            shown = shownBox(window);
            answer(u, window, shown, button);
        });
        EXPECT_EQ(showNativeYesNoCancelBox(MessageBoxIcon::question, "Save changes?", "The mix has changed."), expected);
        // The user thread writes shown, so it is compared only after finish.
        user.finish();
        EXPECT_EQ(shown.buttons, (juce::StringArray{"Sure", "Nope", "Drop"}));
        EXPECT_EQ(shown.icon, juce::MessageBoxIconType::QuestionIcon);
    }
}

TEST_F(MessageBoxGui, OkCancelAndOneButtonBoxesShowTranslatedTextsWithoutIcon)
{
    struct Case
    {
        const char* title;
        int button;
        bool okCancel;
        juce::String buttonText;
        juce::StringArray expectedButtons;
        bool expectedResult;
    };
    // In the one-button cases an empty text falls back to the translated "ok", and a given text is
    // shown as it is. These boxes return nothing, so their expected result is the initial false.
    for (const auto& c : {Case{"Go on?", 0, true, {}, {"Fine", "Drop"}, true},
                          Case{"Really go on?", -1, true, {}, {"Fine", "Drop"}, false},
                          Case{"Done", -1, false, {}, {"Fine"}, false},
                          Case{"Done again", 0, false, "Understood", {"Understood"}, false}})
    {
        SCOPED_TRACE(c.title);
        ShownBox shown;
        ModalUser user([&](ModalUser& u) {
            const auto window = u.waitForWindow(c.title);
            shown = shownBox(window);
            answer(u, window, shown, c.button);
        });
        bool result = false;
        if (c.okCancel)
            result = showNativeOkCancelBox(MessageBoxIcon::warning, c.title, "Message");
        else
            showNativeMessageBox(MessageBoxIcon::warning, c.title, "Message", c.buttonText);
        user.finish();
        EXPECT_EQ(result, c.expectedResult);
        EXPECT_EQ(shown.buttons, c.expectedButtons);
        // The warning icon is asked for in each case, yet the box shows none; in the test above
        // the question icon does appear.
        EXPECT_EQ(shown.icon, juce::MessageBoxIconType::NoIcon);
    }
}

TEST_F(MessageBoxGui, ASecondBoxFromATimerShowsItsOwnTextsAndTheFirstKeepsItsOwn)
{
    struct SecondBox : juce::Timer
    {
        bool result = false;
        void timerCallback() override
        {
            // Comes before the box: its modal loop goes on serving timers, so a running timer
            // would open further boxes from inside this callback.
            stopTimer();
            // Only the first text is given; the empty second one falls back to the translated
            // cancel text, "Drop".
            result = showNativeOkCancelBox(MessageBoxIcon::none, "Second", "Message", "Alpha", {});
        }
    } second;
    ShownBox firstBefore, secondShown, firstWhileSecond, firstAfter;
    ModalUser user([&](ModalUser& u) {
        const auto first = u.waitForWindow("First");
        firstBefore = shownBox(first);
        const auto secondWindow = u.waitForWindow("Second");
        secondShown = shownBox(secondWindow);
        // Reads the first box again while the second is open, to show that the custom texts of one
        // don't leak into the other.
        firstWhileSecond = shownBox(first);
        // The second box was opened from within the first one's loop, so its call has to return
        // before the first can; hence it is answered first.
        answer(u, secondWindow, secondShown, 0);
        u.pause(300);
        firstAfter = shownBox(first);
        answer(u, first, firstAfter, 1);
    });
    // The timer fires only when messages are dispatched, which here happens inside the first box's
    // loop, so the second box can't come first.
    second.startTimer(300);
    const int result = showNativeYesNoCancelBox(MessageBoxIcon::warning, "First", "Message", "Keep");
    user.finish();

    // Button 1 of the first box is no, which gives 2; the second box's answer must not replace it.
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(second.result);
    const juce::StringArray firstTexts{"Keep", "Nope", "Drop"};
    EXPECT_EQ(firstBefore.buttons, firstTexts);
    EXPECT_EQ(secondShown.buttons, (juce::StringArray{"Alpha", "Drop"}));
    EXPECT_EQ(firstWhileSecond.buttons, firstTexts);
    EXPECT_EQ(firstAfter.buttons, firstTexts);
}
