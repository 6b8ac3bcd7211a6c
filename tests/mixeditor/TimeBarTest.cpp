// The time bar over a recording converter and a real transport: the drag's direction, scrolling
// within the total range, zooming down to two seconds, the wheel's zoom about the mouse, the double
// click's seek and the total time.
#include "audioengine/graph/EngineGlobals.h"
#include "mixeditor/sequencer/TimeBarComponent.h"
#include "mixmodel/transport/PositionAudioProcess.h"
#include "tests/mixeditor/support/RecordingConverter.h"

#include <gtest/gtest.h>

#include <vector>

namespace time_bar
{
constexpr double second = vexolin::audioengine::initialEngineSampleRate;

// A mouse event on the bar at `to`, pressed at `from`.
juce::MouseEvent barEvent(juce::Component& bar, juce::Point<int> from, juce::Point<int> to,
                          juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(), to.toFloat(), mods,
            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar, now, from.toFloat(), now,
            clicks, from != to};
}

class TimeBar : public ::testing::Test
{
protected:
    TimeBar()
    {
        bar.setSize(converter.width, 40);
        show(10, 20, 100);
    }

    // The view and the total range, in seconds.
    void show(double start, double end, double total)
    {
        converter.visibleStart = start * second;
        converter.visibleEnd = end * second;
        converter.totalLength = total * second;
    }

    // Presses at `from` and drags through each point, without releasing.
    void dragThrough(juce::Point<int> from, const std::vector<juce::Point<int>>& points)
    {
        bar.mouseDown(barEvent(bar, from, from));
        for (const auto point : points)
            bar.mouseDrag(barEvent(bar, from, point));
    }

    double visibleSeconds() const { return (converter.visibleEnd - converter.visibleStart) / second; }

    juce::ScopedJuceInitialiser_GUI gui;
    RecordingConverter converter;
    PositionAudioProcess transport{"MixStream", true};
    TimeBarComponent bar{&converter, &transport};
};

TEST_F(TimeBar, AOnePixelDragDoesNothingAndTwoPixelsFixTheDirectionForTheRestOfTheDrag)
{
    for (const juce::Point<int> onePixel : {juce::Point<int>{501, 20}, {499, 20}, {500, 21}, {500, 19}})
    {
        dragThrough({500, 20}, {onePixel});
        bar.mouseUp(barEvent(bar, {500, 20}, onePixel));
        EXPECT_TRUE(converter.rangesSet.empty()) << onePixel.toString();
    }

    // Sideways first: a later vertical move still scrolls, keeping the span.
    dragThrough({500, 20}, {{502, 20}, {502, 120}, {602, 120}});
    EXPECT_DOUBLE_EQ(visibleSeconds(), 10.0);
    EXPECT_DOUBLE_EQ(converter.visibleStart, 9.0 * second) << "100 pixels right: one second earlier";

    // Down first: a later sideways move still zooms, about the point where the direction was taken.
    show(10, 20, 100);
    dragThrough({500, 20}, {{500, 18}, {900, 18}, {900, 13}});
    EXPECT_NEAR(visibleSeconds(), 10.0 / 1.1, 1e-9) << "five pixels up narrow the view by 1.1";
    const double anchor = converter.visibleStart + (converter.visibleEnd - converter.visibleStart) * 500 / 1000;
    EXPECT_NEAR(anchor, 15.0 * second, 1e-6);
}

TEST_F(TimeBar, ScrollingPastEitherEndKeepsTheSpanAndStopsAtTheTotalRange)
{
    // The drag event that takes the direction does not move the view yet: it is the reference.
    dragThrough({500, 20}, {{502, 20}, {3000, 20}});
    EXPECT_EQ(converter.visibleStart, 0.0);
    EXPECT_EQ(converter.visibleEnd, 10.0 * second);
    bar.mouseUp(barEvent(bar, {500, 20}, {3000, 20}));

    show(10, 20, 100);
    dragThrough({500, 20}, {{498, 20}, {-20000, 20}});
    EXPECT_EQ(converter.visibleStart, 90.0 * second);
    EXPECT_EQ(converter.visibleEnd, 100.0 * second);
}

TEST_F(TimeBar, ZoomingInNeverShowsLessThanTheMinimumAndZoomingOutWidens)
{
    dragThrough({500, 20}, {{500, 18}, {500, -2000}});
    EXPECT_DOUBLE_EQ(visibleSeconds(), TimeBarComponent::minimumZoomSeconds);

    show(10, 20, 100);
    dragThrough({500, 20}, {{500, 22}, {500, 32}});
    EXPECT_NEAR(visibleSeconds(), 10.0 * 1.1 * 1.1, 1e-9) << "ten pixels down";
}

TEST_F(TimeBar, OneWheelStepNarrowsTheViewByOnePointOneAndKeepsTheFrameUnderTheMouse)
{
    juce::MouseWheelDetails up{};
    up.deltaY = 0.1f;
    bar.mouseWheelMove(barEvent(bar, {250, 20}, {250, 20}, {}), up);
    EXPECT_NEAR(visibleSeconds(), 10.0 / 1.1, 1e-9);
    EXPECT_NEAR(converter.visibleStart + (converter.visibleEnd - converter.visibleStart) * 0.25, 12.5 * second, 1e-6);
    EXPECT_EQ(converter.glidesStopped, 1);

    juce::MouseWheelDetails down{};
    down.deltaY = -0.1f;
    bar.mouseWheelMove(barEvent(bar, {250, 20}, {250, 20}, {}), down);
    EXPECT_NEAR(visibleSeconds(), 10.0, 1e-9);
}

TEST_F(TimeBar, APressHoldsTheViewUntilTheRelease)
{
    bar.mouseDown(barEvent(bar, {10, 20}, {10, 20}));
    bar.mouseUp(barEvent(bar, {10, 20}, {10, 20}));
    EXPECT_EQ(converter.holds, (std::vector<bool>{true, false}));
}

TEST_F(TimeBar, ALeftDoubleClickSeeksToTheClickedPositionAndARightOneDoesNot)
{
    bar.mouseDoubleClick(barEvent(bar, {600, 20}, {600, 20}, juce::ModifierKeys::rightButtonModifier, 2));
    EXPECT_EQ(transport.getPosition(), 0.0);

    bar.mouseDoubleClick(barEvent(bar, {600, 20}, {600, 20}, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(transport.getPosition(), 16.0 * second);
}

TEST_F(TimeBar, TheTotalTimeShowsTheTranslatedCaptionABlankAndTheMixLength)
{
    EXPECT_EQ(bar.getTotalTimeText(), "total_time 00:00");
    show(0, 100, 3725);
    bar.onVisibleRangeChanged(0, 100 * second);
    EXPECT_EQ(bar.getTotalTimeText(), "total_time 1:02:05");
    show(0, 100, 75.9);
    bar.updateTotalTime();
    EXPECT_EQ(bar.getTotalTimeText(), "total_time 01:15");
}
} // namespace time_bar
