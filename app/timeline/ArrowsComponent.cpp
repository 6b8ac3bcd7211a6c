/*
 * Turns a held arrow button into a run of growing scroll steps on a shared visible range. A press
 * first resets the speed through the state handler; the click and its repeats then go through
 * scroll, which raises the speed, converts it to a timeline distance and moves the range. Range
 * changes come back through visibleRangeChanged, and an asynchronous update shows or hides the
 * arrows. The speed is what links one step to the next.
 */
#include "app/timeline/ArrowsComponent.h"

#include "app/lookandfeel/ResourceImages.h"
#include "mixmodel/editor/SpaceConverter.h"

#include <algorithm>

namespace
{
constexpr int arrowRight = 1, arrowLeft = 3;
constexpr int buttonTop = 14, rightMargin = 6;
constexpr double speedStep = 10.0, topSpeed = 100.0;
constexpr int firstRepeatMs = 10, repeatMs = 100;
const juce::Colour arrowColour(0xffababab);
const juce::Colour backingColour(0xff262626);

void setUpArrow(juce::ImageButton& button, int direction)
{
    const auto image = getArrowImage(direction);
    // The first argument sizes the button to its image; setBoundsAndLayout needs that width to
    // place the right arrow. The last image, in white, is the pressed state.
    button.setImages(true, false, true, image, 1.0f, arrowColour, image, 1.0f, arrowColour, image, 1.0f,
                     juce::Colours::white);
    // The first step runs on the press itself rather than on release; the first repeat follows
    // after 10 ms and later ones every 100 ms.
    button.setTriggeredOnMouseDown(true);
    button.setRepeatSpeed(firstRepeatMs, repeatMs);
}
} // namespace

ArrowsComponent::ArrowsComponent(SpaceConverter& range, PositionAudioProcess*) : range(range)
{
    setUpArrow(leftButton, arrowLeft);
    setUpArrow(rightButton, arrowRight);
    addClickHandler(&leftButton, &ArrowsComponent::scrollLeft);
    addClickHandler(&rightButton, &ArrowsComponent::scrollRight);
    addStateChangeHandler(&leftButton, &ArrowsComponent::arrowStateChanged);
    addStateChangeHandler(&rightButton, &ArrowsComponent::arrowStateChanged);
    addAndMakeVisible(leftButton);
    addAndMakeVisible(rightButton);
}

void ArrowsComponent::setBoundsAndLayout(int x, int y, int width, int height)
{
    setBounds(x, y, width, height);
    leftButton.setTopLeftPosition(0, buttonTop);
    rightButton.setTopLeftPosition(width - rightButton.getWidth() - rightMargin, buttonTop);
}

void ArrowsComponent::updateArrowStates()
{
    double visibleStart = 0.0, visibleEnd = 0.0, totalStart = 0.0, totalEnd = 0.0;
    range.getVisibleRange(visibleStart, visibleEnd);
    range.getTotalRange(totalStart, totalEnd);
    const bool left = visibleStart > 0.0, right = totalEnd > visibleEnd;
    // Range signals can come often during scrolling, so nothing is repainted unless an arrow
    // appears or goes.
    if (left == leftButton.isVisible() && right == rightButton.isVisible())
        return;
    leftButton.setVisible(left);
    rightButton.setVisible(right);
    repaint();
}

void ArrowsComponent::visibleRangeChanged(double, double)
{
    // Several signals arriving before the message loop gets round to it are merged into one
    // update.
    triggerAsyncUpdate();
}

void ArrowsComponent::handleAsyncUpdate()
{
    updateArrowStates();
}

// The state turns to down before the first step of a press runs, which the button's clock, counting
// whole milliseconds from the press, cannot tell apart from a repeat reliably.
void ArrowsComponent::arrowStateChanged(juce::Button* button)
{
    // Releases and hover changes arrive here too and leave the speed alone.
    if (button->isDown())
        speed = 0.0;
}

void ArrowsComponent::scrollLeft(juce::Button*)
{
    scroll(-1);
}

void ArrowsComponent::scrollRight(juce::Button*)
{
    scroll(+1);
}

void ArrowsComponent::scroll(int direction)
{
    updateArrowStates();
    // The sign carries the direction: a held left arrow gives -10, -20, -30 and stays at -100 from
    // the tenth step on.
    speed = std::clamp(speed + direction * speedStep, -topSpeed, topSpeed);

    double delta = 0.0, visibleStart = 0.0, visibleEnd = 0.0, totalStart = 0.0, totalEnd = 0.0;
    range.toPosition(static_cast<int>(speed), delta, true);
    range.getVisibleRange(visibleStart, visibleEnd);
    range.getTotalRange(totalStart, totalEnd);
    const double length = visibleEnd - visibleStart;
    double start = std::max(visibleStart + delta, totalStart);
    double end = start + length;
    // At the end of the timeline the window is pushed back with its length kept: total 0 to 100,
    // visible 85 to 95 and a delta of 10 give 95 to 105, which becomes 90 to 100.
    if (end > totalEnd)
    {
        end = totalEnd;
        start = totalEnd - length;
    }
    range.setVisibleRange(start, end);
}

void ArrowsComponent::paint(juce::Graphics& g)
{
    g.setColour(backingColour);
    // Just the patch behind a shown arrow is filled, so the timeline beneath stays visible
    // elsewhere.
    if (leftButton.isVisible())
        g.fillRect(0, leftButton.getY() - 1, leftButton.getRight() + 1, leftButton.getHeight());
    if (rightButton.isVisible())
        g.fillRect(rightButton.getX() - 1, rightButton.getY() - 1, rightButton.getWidth() + 10,
                   rightButton.getHeight() + 1);
}

bool ArrowsComponent::hitTest(int x, int y)
{
    // The place of a hidden arrow lets clicks through as well.
    for (const auto* button : {&leftButton, &rightButton})
        if (button->isVisible() && button->getBounds().contains(x, y))
            return true;
    return false;
}
