/*
 * Draws a movable line with a flag at its foot and keeps its pixel bounds and its event's sample
 * range in agreement. The event's start decides where updateBounds centres the block, and in the
 * other direction coverWidth sets the event's end from the block's fixed width at the current
 * zoom. Changing the end leads back into updateBounds, so the two settle only because coverWidth
 * ignores tiny differences. A finished drag is handed to the channel layout, which looks after the
 * preview markers.
 */
#include "mixeditor/blocks/MarkerComponent.h"

#include "app/drawing/AggGraphicsContext.h"
#include "app/localisation/LanguageManager.h"
#include "app/widgets/AggTextLabel.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/events/MarkerPositionedEvent.h"

#include <cmath>

namespace
{
constexpr double lineWidth = 1.4;
constexpr double flagOutlineWidth = 0.7;

agg::rgba8 aggColour(juce::Colour colour)
{
    return {colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha()};
}
} // namespace

MarkerComponent::MarkerComponent(ChannelLayoutComponent* layout, PositionedEvent* event, const juce::String& name,
                                 bool isStart)
    : PositionedComponent(name, layout, event, juce::Colour(markerColour), markerItem, false),
      channelLayout(layout),
      isStart(isStart)
{
    getTitleLabel()->setVisible(false);
    setInterceptsMouseClicks(true, false);
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

void MarkerComponent::setStartFlag(bool start)
{
    isStart = start;
    repaint();
}

bool MarkerComponent::hitTest(int x, int y)
{
    // A disabled marker reports no hit, so the mouse reaches whatever lies beneath it.
    return isEnabled() && juce::Component::hitTest(x, y);
}

void MarkerComponent::paint(juce::Graphics& g)
{
    auto& languages = lm::LanguageManager::getInstance();
    AggGraphicsContext agg(g, languages.getFontEngine(), languages.getFontCacheManager());
    agg.lineColour = aggColour(getBlockColour());
    agg.fillColour = aggColour(getBlockColour());
    const int cx = head.getX() + head.getWidth() / 2;
    const int hy = head.getY();
    const int hh = head.getHeight();
    agg.setLineWidth(lineWidth);
    agg.line(cx, 35, cx, getHeight());
    agg.setLineWidth(flagOutlineWidth);
    if (isStart)
        agg.triangle(cx, hy, head.getRight() - 1, hy + hh, cx, hy + hh);
    else
        agg.triangle(head.getX(), hy + hh, cx, hy, cx, hy + hh);
}

void MarkerComponent::resized()
{
    setSize(head.getWidth(), getHeight());
    // The flag follows the block's foot: at a height of 100 its top is at 95.
    head.setY(getHeight() - head.getHeight());
    coverWidth();
}

void MarkerComponent::coverWidth()
{
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    PositionedEvent* marker = getPositionedEvent();
    if (converter == nullptr || marker == nullptr)
        return;
    double widthInSamples = 0.0;
    // At 200 samples per pixel the 11 pixels span 2200 samples, so a marker starting at 44000 ends
    // at 46200.
    converter->toPosition(getWidth(), widthInSamples, true);
    // Setting the end tells this block again (through updateBounds): only a change is passed on.
    if (std::abs(marker->getLength() - widthInSamples) > 1e-3)
        marker->setEnd(marker->getStart() + widthInSamples);
}

void MarkerComponent::updateBounds()
{
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    PositionedEvent* marker = getPositionedEvent();
    if (converter == nullptr || marker == nullptr || getParentComponent() == nullptr)
        return;
    const int x = converter->positionToPixel(marker->getStart());
    // Half of 11 is 5 in whole pixels: a start at pixel 300 puts the left edge at 295 and the
    // line, drawn at 5, on 300.
    setBounds(x - getWidth() / 2, 0, getWidth(), getParentHeight());
    // A zoom keeps the block's size, so resized does not run: the event follows the new scale here.
    coverWidth();
}

void MarkerComponent::dragFinished()
{
    if (channelLayout == nullptr)
        return;
    // Marked as placed first, so the update already runs with the user's placement noted.
    channelLayout->setPreviewMarkersPlaced();
    channelLayout->updatePreviewMarkers();
}

void MarkerComponent::reattachToEvent(bool attach)
{
    PositionedComponent::reattachToEvent(attach);
    if (attach)
        eventStateRestored();
}

MarkerBlock createMarkerComponent(ChannelLayoutComponent* layout, bool isStart)
{
    MarkerBlock marker;
    // The event outlives the block, which points to it: it is made first and, by member order,
    // destroyed last. Until the caller adds the block to a parent, its bounds and the event's end
    // are left alone.
    marker.event = std::make_unique<MarkerPositionedEvent>(false);
    marker.block = std::make_unique<MarkerComponent>(layout, marker.event.get(), juce::String(), isStart);
    return marker;
}
