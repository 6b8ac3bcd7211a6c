// The look and feel on windows of their own under the test's display: alert boxes and their buttons, title bars and
// window buttons, a menu bar item under the pointer and a layout bar pressed and dragged by xdotool.
#include "app/VantrelleLookAndFeel.h"
#include "tests/app/SnapshotProbes.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class LookAndFeelGui : public testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so the process set-up is there
    // before the look and feel and outlasts it.
    WindowTestProcess process;
    VantrelleLookAndFeel look;
};

struct MenuModel : juce::MenuBarModel
{
    // Only the names matter to these tests. The menus stay empty because no item is ever opened.
    juce::StringArray getMenuBarNames() override { return {"File", "Edit"}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
    void menuItemSelected(int, int) override {}
};

// A window of its own on the display holding a menu bar across its top.
class MenuBarWindow : public juce::Component
{
public:
    explicit MenuBarWindow(juce::LookAndFeel& look)
    {
        // This name is the window title that windowNamed() searches for, so the two strings must
        // match exactly.
        setName("Menu bar probe");
        setLookAndFeel(&look);
        addAndMakeVisible(bar);
        setBounds(200, 200, 300, 60);
        // Style flags of 0 ask for no title bar or border, so window coordinates given to the
        // pointer are also component coordinates.
        addToDesktop(0);
        setVisible(true);
    }
    // JUCE expects no component to be still using a look and feel when that is destroyed, so the
    // window lets go of it first.
    ~MenuBarWindow() override { setLookAndFeel(nullptr); }
    void resized() override { bar.setBounds(0, 0, getWidth(), 17); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    // Declared before the bar, which takes its address on construction and is destroyed first.
    MenuModel model;
    juce::MenuBarComponent bar{&model};
};

// A window of its own with two panes stacked around a layout resizer bar 8 pixels high at y 50.
class ResizerWindow : public juce::Component
{
public:
    explicit ResizerWindow(juce::LookAndFeel& look)
    {
        setName("Resizer probe");
        setLookAndFeel(&look);
        // The arguments are minimum, maximum and preferred size. The preferred sizes 50, 8 and 92
        // add up to the window height of 150, so nothing is stretched and the bar starts at y 50.
        // The layout must be set before setBounds, which calls resized().
        layout.setItemLayout(0, 20, 200, 50);
        layout.setItemLayout(1, 8, 8, 8);
        layout.setItemLayout(2, 20, 200, 92);
        addAndMakeVisible(bar);
        setBounds(200, 300, 300, 150);
        addToDesktop(0);
        setVisible(true);
    }
    ~ResizerWindow() override { setLookAndFeel(nullptr); }
    void resized() override
    {
        juce::Component* items[] = {&top, &bar, &bottom};
        // The first true stacks the items from top to bottom, the second gives each of them the
        // full width.
        layout.layOutComponents(items, 3, 0, 0, getWidth(), getHeight(), true, true);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    juce::StretchableLayoutManager layout;
    juce::Component top, bottom;
    // Index 1 is the bar's own place in the layout, which is what a drag moves. The false makes it
    // a horizontal bar, dragged up and down.
    juce::StretchableLayoutResizerBar bar{&layout, 1, false};
};

std::string windowNamed(const std::string& name)
{
    // The anchors demand the whole title, and --sync waits until such a window is visible. The
    // outer timeout ends a wait that would otherwise never finish.
    const auto found = runTool("timeout", {"10", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + name + "$"});
    // xdotool prints one id per line and only the first is kept. Without a newline the whole
    // output is returned.
    return found.substr(0, found.find('\n'));
}

void letMessagesRun()
{
    // The condition is never met, so messages are handled until the limit of 400 runs out, giving
    // painting and pointer events time to arrive.
    runMessagesUntil([] { return false; }, 400);
}

std::filesystem::path screenshotFile()
{
    return std::filesystem::path(std::getenv("HOME")) / "menu-bar.png";
}
} // namespace

TEST_F(LookAndFeelGui, TheWarningIconIsTintedRedOverTheBackgroundAndTypeZeroHasNone)
{
    const auto background = look.findColour(juce::AlertWindow::backgroundColourId);
    const auto interiorOf = [&](juce::MessageBoxIconType type) {
        juce::AlertWindow alert("Title", "Message", type);
        alert.setLookAndFeel(&look);
        alert.setSize(300, 150);
        juce::TextLayout layout;
        const auto image = probes::drawn(300, 150, juce::Colours::white, [&](juce::Graphics& g) {
            look.drawAlertBox(g, alert, {20, 20, 260, 80}, layout);
        });
        alert.setLookAndFeel(nullptr);
        // Inside the triangle, away from its "!".
        return image.getPixelAt(20, 105);
    };
    // Red at alpha 0.2 is laid over the background, so a background channel of 25 would become
    // about 71 in red and 20 in green and blue.
    EXPECT_EQ(interiorOf(juce::MessageBoxIconType::WarningIcon),
              background.overlaidWith(juce::Colour(0xffff0000).withAlpha(0.2f)));
    EXPECT_EQ(interiorOf(juce::MessageBoxIconType::NoIcon), background);
}

TEST_F(LookAndFeelGui, AnAlertBoxsButtonsReadInTheBoxsTextColour)
{
    const std::unique_ptr<juce::AlertWindow> alert(
        look.createAlertWindow("Title", "Message", "OK", "Cancel", {}, juce::MessageBoxIconType::NoIcon, 2, nullptr));
    int buttons = 0;
    // The counter is raised inside the condition, after the null test, so only text buttons are
    // counted. The later check for 2 keeps the loop from passing with no buttons at all.
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child); button != nullptr && ++buttons)
            EXPECT_EQ(button->findColour(juce::TextButton::textColourOffId), juce::Colour(0xffababab));
    EXPECT_EQ(buttons, 2);
}

TEST_F(LookAndFeelGui, OnlyAWindowNamedVantrelleGetsTitleTextAndTheButtonsSitAtTheRight)
{
    const auto titleInk = [&](const juce::String& name) {
        juce::DocumentWindow window(name, juce::Colours::black, 0, false);
        const auto image = probes::drawn(300, 17, juce::Colours::black, [&](juce::Graphics& g) {
            look.drawDocumentWindowTitleBar(window, g, 300, 17, 0, 300, nullptr, false);
        });
        return probes::inkBounds(image, juce::Colours::black);
    };
    EXPECT_TRUE(titleInk("Vantrelle Editor").isEmpty());
    const auto ink = titleInk("Vantrelle");
    ASSERT_FALSE(ink.isEmpty());
    // Centred across (10, 0, 300, 17) with the indent, at the top.
    EXPECT_GT(ink.getX(), 120);
    EXPECT_LT(ink.getY(), 5);

    juce::DocumentWindow window("Vantrelle Editor", juce::Colours::black, 0, false);
    std::unique_ptr<juce::Button> minimise(look.createDocumentWindowButton(juce::DocumentWindow::minimiseButton));
    std::unique_ptr<juce::Button> maximise(look.createDocumentWindowButton(juce::DocumentWindow::maximiseButton));
    std::unique_ptr<juce::Button> close(look.createDocumentWindowButton(juce::DocumentWindow::closeButton));
    // JUCE numbers the buttons 1, 2 and 4 as bit flags, so 3 names no single button and yields
    // null.
    EXPECT_EQ(look.createDocumentWindowButton(3), nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getName(), "close");
    EXPECT_EQ(minimise->getName(), "minimize");
    // The last argument asks for buttons on the left, and the expected places show it is ignored.
    // The bar ends at 4 + 1042 = 1046, close starts 25 before that at 1021, and each further
    // button is 21 more to the left.
    look.positionDocumentWindowButtons(window, 4, 4, 1042, 17, minimise.get(), maximise.get(), close.get(), true);
    EXPECT_EQ(close->getBounds(), juce::Rectangle<int>(1021, 4, 15, 20));
    EXPECT_EQ(maximise->getBounds(), juce::Rectangle<int>(1000, 4, 15, 20));
    EXPECT_EQ(minimise->getBounds(), juce::Rectangle<int>(979, 4, 15, 20));
}

TEST_F(LookAndFeelGui, AMenuBarItemUnderThePointerIsFilledGrey77)
{
    MenuBarWindow window(look);
    letMessagesRun();
    const auto windowId = windowNamed("Menu bar probe");
    // The width is asked for so that the pointer can be put halfway across the first item,
    // whatever the font measures.
    const int itemWidth = look.getMenuBarItemWidth(window.bar, 0, "File");

    const auto probeAfterMovingTo = [&](int x, int y) {
        xtools::mouseMove(windowId, x, y);
        letMessagesRun();
        xtools::screenshot(screenshotFile());
        const auto geometry = xtools::windowGeometry(windowId);
        // Two pixels in from the corner lies inside the first item but clear of its letters, so
        // the fill alone is read.
        return xtools::pixelColour(screenshotFile(), geometry.x + 2, geometry.y + 2);
    };
    // The bar is 17 high, so y 45 is below it and gives the unlit colour first. The second probe
    // is on the item, where 4D is 77.
    EXPECT_EQ(probeAfterMovingTo(150, 45), "0D0D0D");
    EXPECT_EQ(probeAfterMovingTo(itemWidth / 2, 8), "4D4D4D");
}

TEST_F(LookAndFeelGui, AResizerBarIsLighterWhileDraggedAndMovesWithTheDrag)
{
    ResizerWindow window(look);
    letMessagesRun();
    const auto windowId = windowNamed("Resizer probe");
    const auto barColour = [&] {
        letMessagesRun();
        xtools::screenshot(screenshotFile());
        const auto geometry = xtools::windowGeometry(windowId);
        // The probe follows the bar's current position and takes a row 3 pixels into its 8.
        return xtools::pixelColour(screenshotFile(), geometry.x + 10, geometry.y + window.bar.getY() + 3);
    };
    ASSERT_EQ(window.bar.getY(), 50);
    EXPECT_EQ(barColour(), "191919");
    xtools::mouseMove(windowId, 150, 54);
    xtools::buttonDown();
    EXPECT_EQ(barColour(), "282828");
    xtools::buttonUp();
    // The pointer still rests on the bar, so it is the held button and not hovering that lightens
    // it.
    EXPECT_EQ(barColour(), "191919");

    xtools::drag(windowId, 150, 54, 150, 74);
    letMessagesRun();
    // The drag goes 20 pixels down, taking the bar from 50 to 70. The lower pane shrinks from 92
    // to 72, well above its minimum of 20, so no limit cuts the move short.
    EXPECT_EQ(window.bar.getY(), 70);
}
