#pragma once

#include "app/widgets/AggTextLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PositionAudioProcess;
class ScreenPositionConverter;

// The strip under the lanes that moves the view and the play position: a drag scrolls the view
// (sideways) or zooms it (up narrows, down widens, about the point where the drag took its
// direction), the wheel zooms by 1.1 per step about the mouse, a left double click seeks there. At
// its right it shows the total length of the mix. A press holds the view against following the
// play position; the release lets it follow again. Message thread only.
class TimeBarComponent : public juce::Component, private juce::AsyncUpdater
{
public:
    static constexpr double minimumZoomSeconds = 2.0;

    // Neither is owned; both outlive the bar.
    TimeBarComponent(ScreenPositionConverter* converter, PositionAudioProcess* positionProcess);

    // The title is not shown; the bar lays itself out again.
    void setTitle(const juce::String& title);
    // The slot for the sequencer's range signal: the total time is brought up to date at once.
    void onVisibleRangeChanged(double start, double end);
    // Rewrites the total time when the converter's total range ends elsewhere than last shown.
    void updateTotalTime();
    // Rewrites the total time from the length last shown (after a change of language).
    void refreshTotalTimeLabel();
    juce::String getTotalTimeText() const { return totalTimeLabel.getText(); }

    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    void handleAsyncUpdate() override;
    // The view over the range at the press, moved by the mouse's distance from the reference point.
    void scrollTo(juce::Point<float> mouse);
    // The view at the press widened (mouse below the reference point) or narrowed (above) by 1.1 per
    // five pixels, keeping the position under the reference point in place.
    void zoomTo(juce::Point<float> mouse);

    ScreenPositionConverter* const converter;
    PositionAudioProcess* const positionProcess;
    double pressVisibleStart = 0.0, pressVisibleEnd = 0.0;
    double totalStart = 0.0, totalEnd = 0.0;
    bool scrolling = false, zooming = false;
    juce::Point<float> referencePoint;
    double shownTotalLength = 0.0;
    AggTextLabel totalTimeLabel;
};
