// The scroll arrows over a stand-in timeline in a window of their own under the test's display:
// which arrow shows where, their dark backings, the speed of a held arrow, the clamp at the end
// and clicks that pass between the arrows.
#include "app/timeline/ArrowsComponent.h"
#include "mixmodel/editor/SpaceConverter.h"
#include "tests/app/ProbeWindow.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace arrows_gui
{
using probe_window::letMessagesRun;

// A timeline 1000 pixels wide over positions 0 .. totalEnd, one position a pixel while the
// visible range is 1000 long. It tells its listener of every range change, as a sequencer does.
class StandInTimeline : public SpaceConverter
{
public:
    StandInTimeline(double visibleStart, double visibleEnd, double totalEnd)
        : visibleStart(visibleStart), visibleEnd(visibleEnd), totalEnd(totalEnd)
    {
    }

    bool toPosition(int x, double& position, bool relative) override
    {
        // With 4000 to 5000 visible, x = 250 gives 4000 + 1000 * 250 / 1000 = 4250. Relative, it
        // gives the distance 250.
        position = (relative ? 0.0 : visibleStart) + (visibleEnd - visibleStart) * x / viewWidth;
        // A distance is valid whatever its size; a position only within the visible range.
        return relative || (position >= visibleStart && position <= visibleEnd);
    }
    void getVisibleRange(double& start, double& end) override
    {
        start = visibleStart;
        end = visibleEnd;
    }
    void getTotalRange(double& start, double& end) override
    {
        start = 0.0;
        end = totalEnd;
    }
    bool setVisibleRange(double start, double end) override
    {
        // Recorded before the clamping below, so the tests see what the arrows asked for and not
        // what the timeline made of it.
        requested.emplace_back(start, end);
        visibleStart = std::max(start, 0.0);
        // A request past the end is cut, not moved: 4500 to 5500 with a total of 5000 leaves 4500
        // to 5000. Keeping the length is therefore up to the caller.
        visibleEnd = std::min(visibleStart + (end - start), totalEnd);
        // Empty until an ArrowsWindow connects itself.
        if (rangeChanged)
            rangeChanged(visibleStart, visibleEnd);
        return true;
    }

    // The distance between the starts of successive requests.
    std::vector<double> steps() const
    {
        std::vector<double> distances;
        // Starts at 1, so no request or a single one gives an empty list.
        for (std::size_t i = 1; i < requested.size(); ++i)
            distances.push_back(requested[i].first - requested[i - 1].first);
        return distances;
    }

    // Independent of the 300 pixel window: it only sets the scale, one position a pixel for a
    // range of 1000.
    static constexpr double viewWidth = 1000.0;
    double visibleStart, visibleEnd, totalEnd;
    std::vector<std::pair<double, double>> requested;
    std::function<void(double, double)> rangeChanged;
};

// What lies beneath the arrows: a grey area that counts its clicks.
class Beneath : public juce::Component
{
public:
    void mouseDown(const juce::MouseEvent&) override { ++clicks; }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff404040)); }
    int clicks = 0;
};

constexpr int width = 300;
// The 7 x 7 arrows at (0, 14) and (300 - 7 - 6, 14).
const juce::Point<int> leftArrow{3, 17}, rightArrow{290, 17};

class ArrowsWindow : public probe_window::ProbeWindow
{
public:
    explicit ArrowsWindow(StandInTimeline& timeline)
        : ProbeWindow("Arrows probe", {100, 100, width, 60}), arrows(timeline)
    {
        // The lambda holds this window, so the timeline's range must not change once the window is
        // gone.
        timeline.rangeChanged = [this](double start, double end) { arrows.visibleRangeChanged(start, end); };
        addAndMakeVisible(beneath);
        beneath.setBounds(getLocalBounds());
        // Added after beneath and so in front of it, which puts the arrows first in line for a
        // click.
        addAndMakeVisible(arrows);
        arrows.setBoundsAndLayout(0, 0, width, 40);
        // No range change has been reported yet, so the first state of the arrows has to be asked
        // for.
        arrows.updateArrowStates();
    }

    Beneath beneath;
    ArrowsComponent arrows;
};

class ArrowsGui : public testing::Test
{
protected:
    WindowTestProcess process;
    probe_window::DefaultLook look;

    // Holds the pointer's button down on the point for a while.
    static void hold(const std::string& id, juce::Point<int> at, int milliseconds)
    {
        xtools::mouseMove(id, at.x, at.y);
        // Lets the component take in the pointer's new place before the button goes down.
        letMessagesRun(100);
        xtools::buttonDown();
        // Messages run while the button is down; without them a held arrow couldn't repeat its
        // step.
        letMessagesRun(milliseconds);
        xtools::buttonUp();
        // Lets the release arrive, so that the next hold counts as a new press.
        letMessagesRun(200);
    }
};

TEST_F(ArrowsGui, EachArrowShowsWhileThereIsMoreOnItsSideOverItsDarkBacking)
{
    StandInTimeline timeline(0.0, 1000.0, 5000.0);
    ArrowsWindow window(timeline);
    const auto id = window.show();
    {
        probe_window::Screenshot screen(id);
        // The left arrow covers x 0 to 6 and y 14 to 20, so this point, just right of it and
        // above, belongs to its backing. 404040 is the grey of the area beneath.
        EXPECT_EQ(screen.at(7, 13), "404040") << "no left arrow at the start, nor its backing";
        EXPECT_EQ(screen.at(286, 13), "262626") << "the right arrow's backing, a pixel above and left of it";
        EXPECT_EQ(screen.at(297, 20), "262626") << "and right of it";
        EXPECT_EQ(screen.at(150, 17), "404040");
    }

    // Goes through rangeChanged to the arrows, the same way a scroll would.
    timeline.setVisibleRange(4000.0, 5000.0);
    letMessagesRun();
    {
        probe_window::Screenshot screen(id);
        EXPECT_EQ(screen.at(7, 13), "262626") << "the left arrow's backing";
        EXPECT_EQ(screen.at(297, 20), "404040") << "no right arrow at the end";
    }
}

TEST_F(ArrowsGui, AHeldArrowSpeedsUpByTenPixelsAStepToAHundredAndANewPressStartsAtTen)
{
    StandInTimeline timeline(0.0, 1000.0, 100000.0);
    ArrowsWindow window(timeline);
    const auto id = window.show();

    hold(id, rightArrow, 1400);
    const auto held = timeline.steps();
    // Ten distances reach past the ninth, the first at full speed, so the cap is tested too.
    ASSERT_GE(held.size(), 10u);
    EXPECT_EQ(timeline.requested.front().first, 10.0) << "the first step";
    // held[0] is the distance of the second step, 10 * 2 = 20; held[8] is the first at 100, and
    // from there the minimum keeps it.
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(held[i], std::min(10.0 * static_cast<double>(i + 2), 100.0)) << "step " << i + 2;

    // Emptied so that steps() doesn't measure from the last request of the first hold.
    timeline.requested.clear();
    // With the old requests gone, the first step of the new press can only be measured from the
    // range as it stands.
    const double before = timeline.visibleStart;
    hold(id, rightArrow, 150);
    ASSERT_GE(timeline.requested.size(), 2u);
    EXPECT_EQ(timeline.requested.front().first - before, 10.0) << "a new press starts at 10";
    EXPECT_EQ(timeline.steps().front(), 20.0);
}

TEST_F(ArrowsGui, ScrollingRightNearTheEndKeepsTheVisibleLengthAndStopsThere)
{
    // Only 5 positions are left, less than the first step of 10.
    StandInTimeline timeline(3995.0, 4995.0, 5000.0);
    ArrowsWindow window(timeline);
    const auto id = window.show();

    hold(id, rightArrow, 50);
    ASSERT_FALSE(timeline.requested.empty());
    // A plain step would ask for 4005 to 5005. The arrows must shorten it themselves, as the
    // timeline would cut the end and lose 5 of the length.
    EXPECT_EQ(timeline.requested.front(), std::make_pair(4000.0, 5000.0));
    EXPECT_EQ(timeline.visibleEnd - timeline.visibleStart, 1000.0);
    EXPECT_FALSE(window.arrows.getChildComponent(1)->isVisible()) << "the right arrow hides at the end";
}

TEST_F(ArrowsGui, AClickBetweenTheArrowsReachesTheComponentBeneath)
{
    // In the middle of the total, so both arrows are shown and the click falls between visible
    // ones.
    StandInTimeline timeline(2000.0, 3000.0, 5000.0);
    ArrowsWindow window(timeline);
    const auto id = window.show();

    xtools::click(id, 150, 17);
    letMessagesRun();
    EXPECT_EQ(window.beneath.clicks, 1);
    EXPECT_TRUE(timeline.requested.empty());

    hold(id, leftArrow, 50);
    EXPECT_EQ(window.beneath.clicks, 1) << "the arrow keeps its click";
    ASSERT_FALSE(timeline.requested.empty());
    // One step of 10 to the left moves both ends.
    EXPECT_EQ(timeline.requested.front(), std::make_pair(1990.0, 2990.0));
}
} // namespace arrows_gui
