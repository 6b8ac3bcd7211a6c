// The widgets in a window of their own under the test's display, clicked and dragged by xdotool and
// judged on screenshots: the tab row's edge lines, a toggling tab turning on, a tool button dragged
// onto a drop target, and an editor reporting that it gained the focus.
#include "app/widgets/DraggableTextButton.h"
#include "app/widgets/VantTextButton.h"
#include "app/widgets/VantTextEditor.h"
#include "tests/app/ProbeWindow.h"
#include "tests/app/widgets/WidgetFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Accepts whatever is dragged over it, so an empty list after a drag means that no drop arrived,
// not that the target turned it down.
struct DropTarget : juce::Component, juce::DragAndDropTarget
{
    juce::StringArray dropped;
    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDropped(const SourceDetails& details) override { dropped.add(details.description.toString()); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff303060)); }
};

// Several recorders share one list, so the order of its entries is the order in which the editor
// called them. The list is held by reference and must outlive the recorders.
struct FocusRecorder : VantTextEditorListener
{
    FocusRecorder(juce::StringArray& calls, juce::String name) : calls(calls), name(std::move(name)) {}
    void textEditorFocusGained(juce::TextEditor&) override { calls.add(name); }
    juce::StringArray& calls;
    juce::String name;
};

// A row of tabs across the top, two tool buttons and a drop target below, an editor at the bottom.
class WidgetWindow : public juce::Component, public juce::DragAndDropContainer
{
public:
    VantTextButton mixes{"MIXES"}, cases{"CASES"}, editor{"EDITOR"}, device{"DEVICE"};
    DraggableTextButton loop{"LOOP", 3, true}, cut{"CUT", 5, false};
    DropTarget target;
    VantTextEditor textEditor{"name"};

    WidgetWindow()
    {
        // windowId() searches for exactly this title, so the two must change together.
        setName("Widget probe");
        // Tabs are 70 wide and touch one another, starting at x = 10, 80, 150 and 220. The row
        // therefore covers x 10 to 289 and, being 17 high, y 10 to 26. The pixel checks depend on
        // these numbers.
        int x = 10;
        for (auto* tab : {&mixes, &cases, &editor, &device})
        {
            tab->setButtonText(tab->getName());
            tab->setBounds(x, 10, 70, 17);
            addAndMakeVisible(tab);
            x += 70;
        }
        // EDITOR is the one tab set up here to change state on a click.
        editor.setClickingTogglesState(true);
        for (auto* tool : {&loop, &cut})
            tool->setButtonText(tool->getName());
        loop.setBounds(10, 50, 50, 17);
        cut.setBounds(70, 50, 50, 17);
        target.setBounds(200, 45, 100, 60);
        textEditor.setBounds(10, 130, 150, 20);
        for (juce::Component* child : {static_cast<juce::Component*>(&loop), static_cast<juce::Component*>(&cut),
                                       static_cast<juce::Component*>(&target), static_cast<juce::Component*>(&textEditor)})
            addAndMakeVisible(child);
        setBounds(100, 100, 320, 170);
        // No style flags means no title bar, so a position inside the component is also the
        // position inside the native window that the clicks and colour checks use.
        addToDesktop(0);
        setVisible(true);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff0d0d0d)); }
};

class WidgetsGui : public testing::Test
{
protected:
    WindowTestProcess process;
    WidgetFixture widgets;

    // The condition is never met, so the message loop runs for the full time. It gives painting
    // and input a chance to be handled before a test looks at the result.
    static void letMessagesRun(int ms = 300) { runMessagesUntil([] { return false; }, ms); }

    // Waits until a visible window with the exact title exists, with a limit of ten seconds, and
    // keeps the first line if several ids are printed. Run messages before calling it, so that the
    // window has been shown.
    std::string windowId()
    {
        const auto found = runTool("timeout", {"10", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                               "^Widget probe$"});
        return found.substr(0, found.find('\n'));
    }

    // The screen colour at (x, y) of the window, after a fresh screenshot.
    std::string colourAt(const std::string& id, int x, int y)
    {
        // Pending repaints have to reach the screen first, or the shot would show the state before
        // the last click.
        letMessagesRun();
        xtools::screenshot(screenshot());
        const auto geometry = xtools::windowGeometry(id);
        // The shot is addressed in screen coordinates, so the window's origin is added: with the
        // window at (100, 100), its pixel (10, 11) is read at (110, 111).
        return xtools::pixelColour(screenshot(), geometry.x + x, geometry.y + y);
    }

    // Needs HOME to be set. The path is the same for each shot, so a picture has to be read before
    // the next one is taken.
    static std::filesystem::path screenshot() { return std::filesystem::path(std::getenv("HOME")) / "widgets.png"; }
};
} // namespace

TEST_F(WidgetsGui, TabRowShowsItsEdgeLinesAndAClickedToggleTurnsOnFlat)
{
    WidgetWindow window;
    letMessagesRun();
    const auto id = windowId();
    EXPECT_EQ(colourAt(id, 10, 11), "000000") << "MIXES: black left line (row 1, above the text)";
    EXPECT_EQ(colourAt(id, 80, 11), "505050") << "CASES: grey left line";
    // DEVICE starts at 220 and is 70 wide, so 289 is its last column. In the same way, 26 below is
    // the last row of tabs that start at 10 and are 17 high.
    EXPECT_EQ(colourAt(id, 289, 18), "000000") << "DEVICE: black right line";
    EXPECT_EQ(colourAt(id, 100, 10), "000000") << "the black top edge";
    EXPECT_EQ(colourAt(id, 100, 26), "000000") << "the black bottom edge";
    EXPECT_NE(colourAt(id, 210, 13), "181818") << "EDITOR starts off, on its gradient";

    // The middle of EDITOR, which covers x 150 to 219.
    xtools::click(id, 185, 18);
    letMessagesRun();
    EXPECT_TRUE(window.editor.getToggleState());
    EXPECT_EQ(colourAt(id, 215, 13), "181818") << "on: flat";
    EXPECT_EQ(colourAt(id, 150, 11), "000000") << "on: black left line";
}

TEST_F(WidgetsGui, DraggedToolButtonHandsItsNameToTheDropTargetUnlessItIsNotDraggable)
{
    WidgetWindow window;
    letMessagesRun();
    const auto id = windowId();

    // Both drags start at the middle of a button and end at the middle of the target. CUT goes
    // first, while the list is still empty, so anything it dropped would show up here and again in
    // the comparison after LOOP.
    probe_window::dragInSteps(id, {95, 58}, {250, 75});
    EXPECT_FALSE(window.cut.isDragging());
    EXPECT_TRUE(window.target.dropped.isEmpty()) << "CUT is not draggable";

    probe_window::dragInSteps(id, {35, 58}, {250, 75});
    EXPECT_EQ(window.target.dropped, juce::StringArray{"LOOP"});
}

TEST_F(WidgetsGui, ClickingIntoTheEditorTellsItsListenersLastAddedFirst)
{
    WidgetWindow window;
    juce::StringArray calls;
    FocusRecorder first(calls, "first"), second(calls, "second"), removed(calls, "removed");
    window.textEditor.addListener(&first);
    window.textEditor.addListener(&second);
    window.textEditor.addListener(&removed);
    // Removed before the click, so its name must not turn up in the list.
    window.textEditor.removeListener(&removed);
    letMessagesRun();
    const auto id = windowId();

    xtools::click(id, 60, 140);
    ASSERT_TRUE(runMessagesUntil([&] { return calls.size() >= 2; }, 3000));
    // The wait above ends at the second call. This extra time lets a wrong third call arrive
    // before the list is compared.
    letMessagesRun(100);
    EXPECT_EQ(calls, (juce::StringArray{"second", "first"}));
    EXPECT_TRUE(window.textEditor.hasKeyboardFocus(true));
}
