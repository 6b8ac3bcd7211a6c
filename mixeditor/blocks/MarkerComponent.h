#pragma once

#include "mixeditor/timeline/PositionedComponent.h"

#include <memory>

class ChannelLayoutComponent;

// A point of the mix timeline: a thin vertical line with a small flag at its foot, 11 pixels wide and
// centred on its event's start, that can only be moved. The flag of a start marker points right (into
// the region it opens), that of an end marker left. The channel layout makes a pair as its preview
// markers and deletes them with their events; the block never deletes its event. Message thread.
class MarkerComponent : public PositionedComponent
{
public:
    static constexpr juce::uint32 markerColour = 0xff262626;
    static constexpr int headWidth = 11;

    MarkerComponent(ChannelLayoutComponent* layout, PositionedEvent* event, const juce::String& name, bool isStart);

    bool isStartMarker() const { return isStart; }
    void setStartFlag(bool start);

    // PositionedComponent.
    bool hitTest(int x, int y) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics&) override {}
    // 11 pixels wide; the event spans the samples those pixels show at the current zoom.
    void resized() override;
    void updateBounds() override;
    // The layout keeps the markers where the user left them.
    void dragFinished() override;
    void reattachToEvent(bool attach) override;
    int getDragMode(const juce::MouseEvent&) override { return moveDrag; }
    void updateMouseCursor(const juce::MouseEvent&) override {}

private:
    // The event's end: its start plus the samples the block's width shows at the current zoom.
    void coverWidth();

    ChannelLayoutComponent* const channelLayout;
    bool isStart;
    juce::Rectangle<int> head{0, 35, headWidth, 5};
};

// A new marker and its event (not size-limited), which the caller owns and deletes together.
struct MarkerBlock
{
    std::unique_ptr<PositionedEvent> event;
    std::unique_ptr<MarkerComponent> block;
};
MarkerBlock createMarkerComponent(ChannelLayoutComponent* layout, bool isStart);
