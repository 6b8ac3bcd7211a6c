/*
 * Turns mouse gestures into visible ranges for the converter and keeps the total time text
 * current. A press records the visible and total range, the first clear movement picks scrolling
 * or zooming, and each later drag event computes the view afresh from that record, so rounding
 * does not build up. The wheel runs through the same zoom code with a record of its own. Range
 * changes come back through onVisibleRangeChanged, which updates the text and repaints.
 */
#include "mixeditor/sequencer/TimeBarComponent.h"

#include "app/lookandfeel/Shades.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/text/TimeText.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixmodel/transport/PositionAudioProcess.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int labelWidth = 87;
constexpr int labelTop = 12;
constexpr int labelHeight = 14;
// A drag takes its direction once it is more than this many pixels from the press.
constexpr float directionThreshold = 1.0f;
constexpr double zoomFactor = 1.1;
// One zoom factor per this many pixels of vertical drag (five pixels: one wheel step).
constexpr double zoomStepsPerPixel = 0.2;
constexpr float wheelStepPixels = 5.0f;

juce::String totalTimeText(double length)
{
    // The length is in samples; the cast drops the started second, so 61.9 s shows as 61 s.
    const int seconds = static_cast<int>(length / vexolin::audioengine::getEngineSampleRate());
    return juce::translate("total_time") + " " + formatTime(seconds, false);
}
} // namespace

TimeBarComponent::TimeBarComponent(ScreenPositionConverter* rangeConverter, PositionAudioProcess* process)
    : converter(rangeConverter), positionProcess(process)
{
    setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
    totalTimeLabel.setAlwaysOnTop(true);
    totalTimeLabel.setFont(juce::Font(getDefaultFontHeight(), juce::Font::plain));
    totalTimeLabel.setJustificationType(juce::Justification::centredRight);
    totalTimeLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    totalTimeLabel.setText(juce::translate("total_time") + " 00:00", juce::dontSendNotification);
    // Clicks on the label fall through to the bar, so drags can start there too.
    totalTimeLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(totalTimeLabel);
}

void TimeBarComponent::setTitle(const juce::String&)
{
    resized();
}

void TimeBarComponent::onVisibleRangeChanged(double, double)
{
    handleAsyncUpdate();
}

void TimeBarComponent::updateTotalTime()
{
    double start = 0.0, end = 0.0;
    converter->getTotalRange(start, end);
    // The field starts at 0, which matches the 00:00 written by the constructor, so a total of 0
    // needs no rewrite.
    if (end == shownTotalLength)
        return;
    shownTotalLength = end;
    refreshTotalTimeLabel();
}

void TimeBarComponent::refreshTotalTimeLabel()
{
    totalTimeLabel.setText(totalTimeText(shownTotalLength), juce::dontSendNotification);
}

void TimeBarComponent::handleAsyncUpdate()
{
    updateTotalTime();
    repaint();
}

void TimeBarComponent::resized()
{
    totalTimeLabel.setBounds(getWidth() - labelWidth, labelTop, labelWidth, labelHeight);
}

// --- The mouse ---

void TimeBarComponent::mouseDown(const juce::MouseEvent& e)
{
    converter->getVisibleRange(pressVisibleStart, pressVisibleEnd);
    converter->getTotalRange(totalStart, totalEnd);
    scrolling = zooming = false;
    converter->setHoldScroll(true);
    // A drag goes on past the edge of the screen; the cursor stays visible up to there.
    e.source.enableUnboundedMouseMovement(true, true);
}

void TimeBarComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (!scrolling && !zooming)
    {
        const float dx = std::abs(e.position.x - e.mouseDownPosition.x);
        const float dy = std::abs(e.position.y - e.mouseDownPosition.y);
        if (std::max(dx, dy) <= directionThreshold)
            return;
        if (dx > dy)
        {
            scrolling = true;
            setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
        }
        else if (dy > dx)
        {
            zooming = true;
            setMouseCursor(juce::MouseCursor::NoCursor);
        }
        // Distances count from here rather than from the press, so the view does not jump by the
        // pixels spent on finding the direction. An exact diagonal sets neither flag, and the next
        // event decides again.
        referencePoint = e.position;
    }
    if (scrolling)
        scrollTo(e.position);
    else if (zooming)
        zoomTo(e.position);
}

void TimeBarComponent::scrollTo(juce::Point<float> mouse)
{
    double distance = 0.0;
    converter->toPosition(static_cast<int>(mouse.x - referencePoint.x), distance, true);
    const double length = pressVisibleEnd - pressVisibleStart;
    // Dragging right moves the view to earlier positions, so the content follows the mouse. With a
    // total of 0..10000 and a view of 7000..9000, a drag left worth 1500 gives 8500, which the end
    // limit pulls back to 8000; the span stays 2000.
    double start = pressVisibleStart - distance;
    if (start < totalStart)
        start = totalStart;
    if (start + length > totalEnd)
        start = totalEnd - length;
    converter->setVisibleRange(start, start + length);
}

void TimeBarComponent::zoomTo(juce::Point<float> mouse)
{
    const double length = pressVisibleEnd - pressVisibleStart;
    const double anchorOffset = length * referencePoint.x / getWidth();
    // For a width of 1000, a view starting at 100000 with length 200000 and a reference x of 250,
    // the anchor is 150000. Five pixels down give a factor of 1.1, so the length becomes 220000
    // and the start 95000; the anchor still lies a quarter of the way in.
    const double anchor = pressVisibleStart + anchorOffset;
    const int steps = static_cast<int>(mouse.y - referencePoint.y);
    const double factor = std::pow(zoomFactor, steps * zoomStepsPerPixel);
    const double minimumLength = vexolin::audioengine::getEngineSampleRate() * minimumZoomSeconds;
    const double newLength = std::max(factor * length, minimumLength);
    // The offset scales by the length ratio, not by factor, so the anchor also holds when the
    // minimum length applies. Near the beginning, the limit at 0 wins over the anchor.
    const double start = std::max(anchor - newLength / length * anchorOffset, 0.0);
    converter->setVisibleRange(start, start + newLength);
}

void TimeBarComponent::mouseUp(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
    // Pairs with the hold set in mouseDown; without it the view would stay held after the drag.
    converter->setHoldScroll(false);
}

void TimeBarComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    double position = 0.0;
    converter->toPosition(e.x, position, false);
    positionProcess->seek(position, true, false);
}

void TimeBarComponent::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A running glide would otherwise go on moving the view away from the zoomed range.
    converter->stopGlide();
    // Reading the current range at each wheel event lets steps compound: two steps down widen the
    // view by 1.21.
    converter->getVisibleRange(pressVisibleStart, pressVisibleEnd);
    zooming = true;
    referencePoint = {e.position.x, 0.0f};
    // With the reference y at 0, this y is the whole drag distance, so five pixels make exactly
    // one factor of 1.1. Only the sign of deltaY counts, not its size.
    zoomTo({e.position.x, wheel.deltaY > 0.0f ? -wheelStepPixels : wheelStepPixels});
}
