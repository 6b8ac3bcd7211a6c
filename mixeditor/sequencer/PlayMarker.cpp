/*
 * Places and paints the play head, and turns drags of it into seeks. An update stores the exact x
 * and moves the component by whole pixels; paint then draws the rest of x, its fraction, inside
 * the component. A drag does not move the marker directly: it seeks the stream node, and the
 * marker follows the positions that node reports.
 */
#include "mixeditor/sequencer/PlayMarker.h"

#include "app/drawing/AggGraphicsContext.h"
#include "app/localisation/LanguageManager.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"

#include <cmath>

namespace
{
constexpr double lineWidth = 1.3;
constexpr double headOutlineWidth = 0.5;
// The line stops this far above the bottom; the head's base sits 30 pixels above it.
constexpr int lineBottomMargin = 32;
constexpr int headBaseMargin = 30;
// Spare width right of the head, for the line's and the head's anti-aliased edges.
constexpr int edgeRoom = 4;
// Truncating x - halfWidth + offset moves a marker left of the parent by whole pixels too.
constexpr int truncationOffset = 100;
} // namespace

PlayMarker::PlayMarker(ExtPositionAudioProcess* node, ScreenPositionConverter* rangeConverter)
    : PlayPositionView(node), streamNode(node), converter(rangeConverter)
{
    shadow.setShadowProperties(juce::DropShadow(juce::Colours::black.withAlpha(0.5f), 2, {2, 0}));
    setComponentEffect(&shadow);
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

void PlayMarker::handleAsyncUpdate()
{
    if (!hasVisibleRange())
        return;
    const double next = playPositionPixel();
    if (!movesToNewEighthPixel(next))
        return;
    x = next;
    // For x = 2.5 this gives 97 - 100 = -3, where truncating -2.5 itself would give -2.
    setTopLeftPosition(static_cast<int>(x - halfWidth + truncationOffset) - truncationOffset, getY());
    repaint();
}

void PlayMarker::resized()
{
    // An empty range would make playPositionPixel divide by zero, so x keeps its last value.
    if (hasVisibleRange())
        x = playPositionPixel();
    const int parentHeight = getParentComponent() != nullptr ? getParentComponent()->getHeight() : getHeight();
    setBounds(static_cast<int>(x - halfWidth), 0, static_cast<int>(headWidth) + edgeRoom, parentHeight);
}

void PlayMarker::paint(juce::Graphics& g)
{
    auto& languages = lm::LanguageManager::getInstance();
    AggGraphicsContext agg(g, languages.getFontEngine(), languages.getFontCacheManager());
    agg.lineColour = agg::rgba8(255, 255, 255, 255);
    agg.fillColour = agg::rgba8(255, 255, 255, 255);
    // Runs from 1 up to 2, which keeps the head's left corner off the component's edge. For x =
    // 20.25 it is 1.25, and the line is drawn at 6.25 inside the component.
    const double fraction = x - std::floor(x) + 1.0;
    const double height = getHeight();
    agg.setLineWidth(lineWidth);
    agg.line(halfWidth + fraction, 0.0, halfWidth + fraction, height - lineBottomMargin);
    agg.setLineWidth(headOutlineWidth);
    agg.triangle(halfWidth + fraction, height - headHeight - headBaseMargin, fraction, height - headBaseMargin,
                 headWidth + fraction + 1.0, height - headBaseMargin);
}

void PlayMarker::mouseDown(const juce::MouseEvent&)
{
    // The drag is measured from the head's own x, so grabbing it beside the line does not make it
    // jump.
    dragStartX = static_cast<int>(x);
    streamNode->setScrubbing(true);
    converter->setHoldScroll(true);
}

void PlayMarker::mouseDrag(const juce::MouseEvent& e)
{
    // The inverse of playPositionPixel: with 0 .. 1000 visible in a parent 500 wide, a head at 100
    // dragged by 50 gives 150 * 1000 / 500 = 300.
    const double position =
        (e.getDistanceFromDragStartX() + dragStartX) * (visibleEnd - visibleStart) / parentWidth() + visibleStart;
    streamNode->seek(position, true, false);
}

void PlayMarker::mouseUp(const juce::MouseEvent&)
{
    streamNode->setScrubbing(false);
    converter->setHoldScroll(false);
}
