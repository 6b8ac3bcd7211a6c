// The search box's text field in a window of its own: text kept until it is on screen, typing,
// Escape and clicks elsewhere by xdotool, and its listeners.
#include "app/native/NativeEditField.h"
#include "tests/app/ProbeWindow.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace edit_field_gui
{
// Counts the notifications and the text seen with the last one.
struct CountingListener : juce::INativeEditFieldCallback
{
    void textChanged(juce::NativeEditField& field) override
    {
        // Counts calls, not letters, so a listener called twice for one letter would show as two
        // changes.
        ++changes;
        lastText = field.getText();
    }
    void focusGained(juce::NativeEditField&) override { ++focusGains; }
    void editingEnded(juce::NativeEditField& field) override
    {
        ++endings;
        // Also stored here, so a test can see the text at the end of editing when no change was
        // ever reported.
        lastText = field.getText();
    }

    int changes = 0, focusGains = 0, endings = 0;
    juce::String lastText;
};

// A window of 300 x 60 with the field (200 x 20) at its left and a button that takes the focus.
class FieldWindow : public probe_window::ProbeWindow
{
public:
    FieldWindow() : ProbeWindow("Edit field probe", {100, 100, 300, 60})
    {
        addAndMakeVisible(field);
        addAndMakeVisible(elsewhere);
        field.setBounds(10, 10, 200, 20);
        field.setColours(juce::Colours::white.withAlpha(0.2f), juce::Colours::black);
        elsewhere.setWantsKeyboardFocus(true);
        elsewhere.setBounds(220, 10, 70, 40);
    }

    juce::NativeEditField field;
    juce::TextButton elsewhere{"Elsewhere"};
};

class EditFieldGui : public testing::Test
{
protected:
    WindowTestProcess process;
    probe_window::DefaultLook look;
};

// The same rectangle as the field's bounds in FieldWindow, in window coordinates; the two must
// change together or the colour counts cover the wrong pixels.
const juce::Rectangle<int> fieldArea(10, 10, 200, 20);

TEST_F(EditFieldGui, TextSetBeforeTheFieldIsOnScreenIsShownOnceItIsAndIsNotAChange)
{
    FieldWindow window;
    CountingListener listener;
    window.field.addListener(&listener);
    window.field.setText("Kept text");
    const auto id = window.show();

    EXPECT_EQ(window.field.getText(), "Kept text");
    EXPECT_EQ(listener.changes, 0);
    // The field spans x 10 to 209 and y 10 to 29, so (195, 15) lies near its right end, past the
    // short text, where just the background shows.
    probe_window::Screenshot screen(id);
    // Opaque white (the colour's alpha dropped) around black letters, greyed where they are smoothed.
    EXPECT_EQ(screen.at(195, 15), "FFFFFF");
    // Background and letter colour alone would make two; a third comes from the smoothed letter
    // edges, which shows that text was really drawn.
    EXPECT_GT(screen.coloursIn(fieldArea), 2);

    // Unlike the text set before show(), this one is set on screen and counts as a change, taking
    // the total from 0 to 1. A single colour afterwards means that no letter pixels are left.
    window.field.setText("");
    probe_window::letMessagesRun();
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(probe_window::Screenshot(id).coloursIn(fieldArea), 1);
}

TEST_F(EditFieldGui, TypingCallsEachListenerOncePerLetterEvenWhenRegisteredTwice)
{
    FieldWindow window;
    CountingListener twice, once;
    window.field.addListener(&twice);
    // Three letters must give 3 changes here, not 6, despite the second registration; the other
    // listener shows that each one registered is still called.
    window.field.addListener(&twice);
    window.field.addListener(&once);
    const auto id = window.show();

    // The point (50, 20) is inside the field, so the click gives it the keyboard focus before the
    // typing starts.
    xtools::click(id, 50, 20);
    probe_window::letMessagesRun();
    EXPECT_EQ(twice.focusGains, 1);
    probe_window::type(id, "abc");
    probe_window::letMessagesRun();
    EXPECT_EQ(twice.changes, 3);
    EXPECT_EQ(once.changes, 3);
    EXPECT_EQ(twice.lastText, "abc");
    EXPECT_EQ(window.field.getText(), "abc");
}

TEST_F(EditFieldGui, EscapeAndAClickElsewhereEndEditingAndLeaveTheText)
{
    FieldWindow window;
    CountingListener listener;
    window.field.addListener(&listener);
    window.field.setText("Before");
    const auto id = window.show();
    window.field.focusAndSelect(0, -1);
    probe_window::letMessagesRun();
    ASSERT_EQ(listener.focusGains, 1);

    xtools::key(id, "Escape");
    probe_window::letMessagesRun();
    EXPECT_EQ(listener.endings, 1);
    // With no change reported, this text can only have come from editingEnded.
    EXPECT_EQ(listener.lastText, "Before");
    EXPECT_EQ(listener.changes, 0);

    // The point (250, 30) is on the button, which spans x 220 to 289 and y 10 to 49. The count
    // runs on from Escape's 1, so 2 means that the click reported an end of its own.
    xtools::click(id, 250, 30);
    probe_window::letMessagesRun();
    EXPECT_EQ(listener.endings, 2);
    EXPECT_EQ(window.field.getText(), "Before");
}

TEST_F(EditFieldGui, ReturnBreaksTheLineAndTheSelectionReplacedByTypingIsTheOneAsked)
{
    FieldWindow window;
    window.field.setText("one two");
    const auto id = window.show();
    // Positions count from 0 and -1 reaches to the end: in "one two" the selection from 4 is
    // "two", so typing "six" leaves "one six".
    window.field.focusAndSelect(4, -1);
    probe_window::letMessagesRun();
    probe_window::type(id, "six");
    xtools::key(id, "Return");
    probe_window::letMessagesRun();
    EXPECT_EQ(window.field.getText(), "one six\n");
}

TEST_F(EditFieldGui, GetTextReadsAtMostTheFirst512Characters)
{
    // This field is never put in a window, so the limit is checked on text that is merely kept.
    juce::NativeEditField field;
    juce::String text;
    // The letters repeat every 26, so the 512th, at index 511, is 'r' (511 % 26 = 17). Varied
    // letters let the comparison catch a wrong stretch of text as well as a wrong length.
    for (int i = 0; i < 600; ++i)
        text << juce::String::charToString(static_cast<juce::juce_wchar>('a' + i % 26));
    field.setText(text);
    EXPECT_EQ(field.getText(), text.substring(0, 512));
    EXPECT_EQ(field.getText().length(), 512);
}
} // namespace edit_field_gui
