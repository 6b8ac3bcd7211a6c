// The mini-window stack in a window of its own under the test's display: four windows of minimum
// heights 80, 80, 120 and 120 in a column 600 high, opened and closed, laid out, dragged by their
// headers with xdotool and focused by clicks.
#include "app/miniwindows/MiniWindowContainer.h"
#include "tests/app/ProbeWindow.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace mini_windows_gui
{
using probe_window::dragInSteps;
using probe_window::letMessagesRun;

// A content that counts what its window tells it.
class CountingContent : public MiniWindowContent
{
public:
    // Handed out again by isInitiallyOpen(), through which a window learns whether to start open.
    explicit CountingContent(bool initiallyOpen) : initiallyOpen(initiallyOpen) {}

    void languageChanged() override { ++languageChanges; }
    void contentFocused() override { ++focusCalls; }
    bool isInitiallyOpen() override { return initiallyOpen; }
    // Keeps the whole history, so a test can tell one notice from several, and an empty list means
    // that the content was told nothing.
    void openStateChanged(bool open) override { openStates.push_back(open); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff303060)); }

    int languageChanges = 0, focusCalls = 0;
    std::vector<bool> openStates;

private:
    bool initiallyOpen;
};

// Every height a component takes, with the time it took it.
class HeightRecorder : public juce::ComponentListener
{
public:
    // The recorder must go before the component it watches, because its destructor still calls it.
    // The tests therefore declare it after the column.
    explicit HeightRecorder(juce::Component& watched) : watched(watched) { watched.addComponentListener(this); }
    ~HeightRecorder() override { watched.removeComponentListener(this); }

    void componentMovedOrResized(juce::Component& component, bool, bool wasResized) override
    {
        // Moves, changes of width alone and repeats of the last height are left out, so the number
        // of entries is the number of height steps. Both lists grow together: times[i] belongs to
        // heights[i].
        if (wasResized && (heights.empty() || heights.back() != component.getHeight()))
        {
            heights.push_back(component.getHeight());
            times.push_back(juce::Time::getMillisecondCounter());
        }
    }

    std::vector<int> heights;
    std::vector<juce::uint32> times;

private:
    juce::Component& watched;
};

// Together 400; with four headers of 10 that makes 440, so all four windows fit the column of 600
// and share it at 140 each.
constexpr std::array<int, 4> minimumHeights{80, 80, 120, 120};
constexpr int columnHeight = 600, columnWidth = 200;

// The column fills a probe window of 200 x 600; windows whose flag is false start closed.
class ColumnWindow : public probe_window::ProbeWindow
{
public:
    explicit ColumnWindow(std::array<bool, 4> initiallyOpen)
        : ProbeWindow("Mini window probe", {100, 100, columnWidth, columnHeight})
    {
        for (std::size_t i = 0; i < minimumHeights.size(); ++i)
        {
            auto content = std::make_unique<CountingContent>(initiallyOpen[i]);
            // The pointer is noted before the content is moved into its window. It stays usable
            // only while that window exists.
            contents[i] = content.get();
            list.addWindow(new MiniWindow(std::move(content), "window " + juce::String(i), minimumHeights[i]));
        }
        // The headers are made once all windows are in the list, and the layout comes last, when
        // the bounds are known. True asks for equal shares; false would keep the ratio of the
        // current heights.
        list.createHeaders();
        addAndMakeVisible(list);
        list.setBounds(getLocalBounds());
        list.layout(true);
    }

    MiniWindow& window(int index) { return *list.getWindow(index); }
    // The headers keep their order among the list's children; a focused window comes to the front.
    juce::Component& header(int index)
    {
        // Headers and windows are children of the same list, so the windows are filtered out
        // first. An index without a header throws from at().
        std::vector<juce::Component*> headers;
        for (auto* child : list.getChildren())
            if (dynamic_cast<MiniWindowHeader*>(child) != nullptr)
                headers.push_back(child);
        return *headers.at(static_cast<std::size_t>(index));
    }

    // Closes or opens the window and lets the animation run out.
    void setOpenAndWait(int index, bool open)
    {
        window(index).setOpen(open);
        // A failed ASSERT leaves this helper only, and the calling test goes on. A window that
        // doesn't animate passes at once.
        ASSERT_TRUE(runMessagesUntil([&] { return !window(index).isAnimating(); }, 2000));
    }

    MiniWindowList list;
    std::array<CountingContent*, 4> contents{};
};

class MiniWindowsGui : public testing::Test
{
protected:
    WindowTestProcess process;
    probe_window::DefaultLook look;
};

TEST_F(MiniWindowsGui, TheOnlyOpenWindowStaysOpenAndClosedOnesTakeNoRoom)
{
    ColumnWindow column({true, false, false, false});
    // Closing the last open window must be refused: it stays open, no animation starts and its
    // content hears nothing. The 200 ms below would be enough for a closing animation to show.
    column.window(0).setOpen(false);
    letMessagesRun(200);
    EXPECT_TRUE(column.window(0).isOpen());
    EXPECT_FALSE(column.window(0).isAnimating());
    EXPECT_TRUE(column.contents[0]->openStates.empty());
    // The open window takes all but its own header, 600 - 10 = 590, so the closed windows' headers
    // take no room either.
    EXPECT_EQ(column.window(0).getBounds(), juce::Rectangle<int>(0, 10, columnWidth, columnHeight - 10));
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ(column.window(i).getHeight(), 0) << i;
        EXPECT_EQ(column.header(i).getHeight(), 0) << i;
    }
}

TEST_F(MiniWindowsGui, AClosedWindowShrinksAwayWithinAFifthOfASecondAndItsHeaderWithIt)
{
    ColumnWindow column({true, true, true, true});
    // Created after the column's first layout, so it records the closing alone.
    HeightRecorder recorded(column.window(1));

    const auto start = juce::Time::getMillisecondCounter();
    column.window(1).setOpen(false);
    ASSERT_TRUE(runMessagesUntil([&] { return !column.window(1).isAnimating(); }, 2000));

    ASSERT_FALSE(recorded.heights.empty());
    EXPECT_EQ(recorded.heights.back(), 0);
    EXPECT_LE(recorded.times.back() - start, 200u) << "shrunk within a fifth of a second";
    // The heights are recorded per change: six steps of 20 ms take 120 ms, well within the limit
    // above. Each must be smaller than the one before, so the window doesn't bounce.
    EXPECT_LE(recorded.heights.size(), 6u) << "one step per 20 ms tick";
    for (std::size_t i = 1; i < recorded.heights.size(); ++i)
        EXPECT_LT(recorded.heights[i], recorded.heights[i - 1]);
    EXPECT_EQ(column.header(1).getHeight(), 0);
    EXPECT_EQ(column.contents[1]->openStates, std::vector<bool>{false});
    // The closed window and its header add 0, so the other three windows with their three headers
    // must fill all 600.
    int taken = 0;
    for (int i = 0; i < 4; ++i)
        taken += column.window(i).getHeight() + column.header(i).getHeight();
    EXPECT_EQ(taken, columnHeight) << "the three open windows share the column";
}

TEST_F(MiniWindowsGui, OpeningAWindowWhoseShareWouldCrowdTheOthersStopsAtTheFreeRoom)
{
    ColumnWindow column({true, true, true, true});
    // Setting the size is enough for the window to remember its share: 540 / 600 = 0.9. Reopening
    // will aim for that height although the others need the room.
    column.window(3).setSize(columnWidth, 540); // remembered as 0.9 of the column
    ASSERT_DOUBLE_EQ(column.window(3).getHeightShare(), 0.9);
    column.setOpenAndWait(3, false);
    // Attached after the closing, so the highest value below comes from the opening and not from
    // the 540 set above.
    HeightRecorder recorded(column.window(3));

    column.setOpenAndWait(3, true);

    // The room left with the others at their minimum heights: 600 - 4 x 10 - (80 + 80 + 120).
    ASSERT_FALSE(recorded.heights.empty());
    EXPECT_EQ(*std::max_element(recorded.heights.begin(), recorded.heights.end()), 280);
    EXPECT_TRUE(column.window(3).isOpen());
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(column.window(i).getHeight(), minimumHeights[static_cast<std::size_t>(i)]) << i;
}

TEST_F(MiniWindowsGui, ProportionalLayoutKeepsTheHeightsRatioAndEqualLayoutSharesAlike)
{
    ColumnWindow column({true, true, false, false});
    // 320 less two headers of 10 leaves 300, just what the heights 100 and 200 add up to, so the
    // proportional layout has nothing to change.
    column.list.setSize(columnWidth, 320);
    column.window(0).setSize(columnWidth, 100);
    column.window(1).setSize(columnWidth, 200);
    column.list.layout(false);
    // JUCE's layout shares out whole pixels: a pixel may move between the two.
    EXPECT_NEAR(column.window(0).getHeight(), 100, 1);
    EXPECT_EQ(column.window(0).getHeight() + column.window(1).getHeight(), 300);

    // The resize alone lays the windows out again in their ratio: 620 - 20 = 600 is split 1 to 2,
    // which gives 200 and 400.
    column.list.setSize(columnWidth, 620);
    EXPECT_NEAR(column.window(0).getHeight(), 200, 1);
    EXPECT_EQ(column.window(0).getHeight() + column.window(1).getHeight(), 600);
    EXPECT_EQ(column.window(1).getY(), 10 + column.window(0).getHeight() + 10);

    column.list.layout(true);
    EXPECT_EQ(column.window(0).getHeight(), 300);
    EXPECT_EQ(column.window(1).getHeight(), 300);
}

TEST_F(MiniWindowsGui, HeadersAreDarkAndDraggingTheSecondResizesTheWindowsBesideIt)
{
    ColumnWindow column({true, true, true, true});
    const auto id = column.show();
    // Taken before any drag, as the measure for both drags below.
    const int first = column.window(0).getHeight(), second = column.window(1).getHeight();
    const int secondHeaderY = column.header(1).getY();
    {
        probe_window::Screenshot screen(id);
        EXPECT_EQ(screen.at(100, 5), "0D0D0D");
        EXPECT_EQ(screen.at(20, secondHeaderY + 5), "0D0D0D");
    }

    // A press re-lays the stack out from the current heights, which may move a pixel or two.
    dragInSteps(id, {100, 5}, {100, 65});
    EXPECT_EQ(column.header(0).getY(), 0) << "the first header does not move";
    EXPECT_NEAR(column.window(0).getHeight(), first, 2);

    // Read again because the first drag may have moved the header by a pixel; a stale position
    // would shift both the press and the measured distance.
    const int pressed = column.header(1).getY();
    dragInSteps(id, {100, pressed + 5}, {100, pressed + 45});
    const int moved = column.header(1).getY() - pressed;
    // The header should follow the mouse by 40 pixels, with 4 allowed for the layout's rounding.
    // The window above ends at the header and the one below begins under it, so the drag leaves no
    // gap. The second window needs to lose just over 5, which leaves open how the rest is shared
    // with the windows below it.
    EXPECT_NEAR(moved, 40, 4);
    EXPECT_EQ(column.window(0).getBottom(), column.header(1).getY());
    EXPECT_GT(column.window(0).getHeight(), first + 30);
    EXPECT_EQ(column.window(1).getY(), column.header(1).getBottom());
    EXPECT_LT(column.window(1).getHeight(), second - 5);
}

TEST_F(MiniWindowsGui, FocusReachesTheFocusedWindowsContentAndALanguageChangeEveryContent)
{
    ColumnWindow column({true, true, true, true});
    const auto id = column.show();

    // The list fills the probe window from its corner, so bounds within the list serve directly as
    // click positions.
    const auto inThird = column.window(2).getBounds().getCentre();
    xtools::click(id, inThird.x, inThird.y);
    ASSERT_TRUE(runMessagesUntil([&] { return column.contents[2]->focusCalls > 0; }, 3000));
    EXPECT_TRUE(column.window(2).hasKeyboardFocus(false));

    const auto onFourthHeader = column.header(3).getBounds().getCentre();
    xtools::click(id, onFourthHeader.x, onFourthHeader.y);
    ASSERT_TRUE(runMessagesUntil([&] { return column.contents[3]->focusCalls > 0; }, 3000));
    EXPECT_TRUE(column.window(3).hasKeyboardFocus(false)) << "a clicked header hands the focus to its window";
    // Neither click may reach the first two contents; the focus is reported to the window it went
    // to.
    EXPECT_EQ(column.contents[0]->focusCalls + column.contents[1]->focusCalls, 0);

    // Unlike the focus, this goes to all four contents, and exactly once to each.
    column.list.languageChanged();
    for (auto* content : column.contents)
        EXPECT_EQ(content->languageChanges, 1);
}
} // namespace mini_windows_gui
