// The library frames' status bar in a window of its own under the test's display: its size, its
// four lines and its grey.
#include "app/status/StatusBarComponent.h"
#include "tests/app/ProbeWindow.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace status_bar_gui
{
// Sets up the display process and the default look before a test builds its status bar.
class StatusBarGui : public testing::Test
{
protected:
    WindowTestProcess process;
    probe_window::DefaultLook look;
};

juce::Label& line(StatusBarComponent& bar, int index)
{
    // The cast to a reference throws if the child is no Label. The index must exist, since a
    // missing child would be a null pointer dereferenced here.
    return dynamic_cast<juce::Label&>(*bar.getChildComponent(index));
}

TEST_F(StatusBarGui, FourLinesOfTwelveAndAHalfPointTextOnGrey)
{
    probe_window::ProbeWindow window("Status bar probe", {100, 100, 200, 100});
    StatusBarComponent bar;
    window.addAndMakeVisible(bar);
    // Moves the bar without sizing it, so the size checked next is the one it gives itself.
    bar.setTopLeftPosition(10, 10);
    EXPECT_EQ(bar.getWidth(), 149);
    EXPECT_EQ(bar.getHeight(), 77);
    // Stops the test here, before line() reaches for a child that isn't there.
    ASSERT_EQ(bar.getNumChildComponents(), 4);
    for (int i = 0; i < 4; ++i)
    {
        auto& label = line(bar, i);
        // Rows are 19 apart and 18 high: the last runs from 57 to 75, within the 77.
        EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(6, 19 * i, 144, 18)) << i;
        EXPECT_EQ(label.getName(), "new label");
        EXPECT_EQ(label.getText(), "tracks:");
        EXPECT_FLOAT_EQ(label.getFont().getHeight(), 12.5f);
        // JUCE's left (1) plus verticallyCentred (32).
        EXPECT_EQ(label.getJustificationType().getFlags(), 33);
        EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(0xff0d0d0d));
    }

    const auto id = window.show();
    probe_window::Screenshot screen(id);
    EXPECT_EQ(screen.at(10 + 140, 10 + 75), "575757") << "the bar's last line of pixels";
    EXPECT_EQ(screen.at(10 + 2, 10), "575757") << "its first, left of the labels";
    // The bar covers x from 10 to 158, so 159 is the first pixel beyond it.
    EXPECT_EQ(screen.at(10 + 149, 10 + 40), "000000") << "nothing right of it";
    // A second colour beside the background means that something was drawn.
    EXPECT_GT(screen.coloursIn({10 + 6, 10, 40, 18}), 1) << "the first line's text";
}

TEST_F(StatusBarGui, SetTextsFillsTheFourLinesTopToBottom)
{
    StatusBarComponent bar;
    bar.setTexts("12 tracks", "3 mixes", "1 case", "");
    EXPECT_EQ(line(bar, 0).getText(), "12 tracks");
    EXPECT_EQ(line(bar, 1).getText(), "3 mixes");
    EXPECT_EQ(line(bar, 2).getText(), "1 case");
    // An empty text must replace the "tracks:" a new bar starts with.
    EXPECT_EQ(line(bar, 3).getText(), "");
}
} // namespace status_bar_gui
