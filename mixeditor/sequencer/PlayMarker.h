#pragma once

#include "mixeditor/sequencer/PlayPositionView.h"

class ScreenPositionConverter;

// The play head over the whole sequencer layout: a white line 1.3 pixels wide, anti-aliased at the
// play position's fraction of a pixel, with a small head pointing up inside the time bar's strip.
// Dragging it scrubs: the stream node plays the positions the head passes over while the mouse is
// down. Message thread only.
class PlayMarker : public PlayPositionView
{
public:
    static constexpr double headWidth = 9.0;
    static constexpr double headHeight = 5.0;
    // From the component's left edge to the line (before the fraction of a pixel): headWidth / 2
    // rounded with ties to even, plus 1.
    static constexpr int halfWidth = 5;

    // Neither is owned; both outlive the marker.
    PlayMarker(ExtPositionAudioProcess* streamNode, ScreenPositionConverter* converter);

    // The play position's x in the parent, as last laid out.
    double getPlayPositionX() const { return x; }

    void resized() override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    void handleAsyncUpdate() override;

    ExtPositionAudioProcess* const streamNode;
    ScreenPositionConverter* const converter;
    double x = 0.0;
    int dragStartX = 0;
    juce::DropShadowEffect shadow;
};
