#pragma once

#include "mixeditor/sequencer/PlayPositionView.h"

// The play time ("mm:ss") written next to the play head, at the height of the time bar's strip.
// It follows the play position between its left limit and 90 pixels plus its own width from the
// parent's right edge, clear of the total time there. Message thread only.
class PlayPositionLabel : public PlayPositionView
{
public:
    static constexpr int top = 187;
    static constexpr int height = 12;
    static constexpr int rightMargin = 90;

    // Sized for "00:00"; the stream node is not owned.
    explicit PlayPositionLabel(ExtPositionAudioProcess* streamNode);

    // The sequencer's title decides it (5, or 20 beside an indented title); the label is placed again.
    void setLeftLimit(double limit);
    juce::String getText() const { return text; }

    void resized() override;
    void parentSizeChanged() override;
    void paint(juce::Graphics& g) override;

private:
    void handleAsyncUpdate() override;
    // Writes the play time and moves the label's left edge (less its margin) to x, kept in its limits.
    void placeAt(double x);
    int textWidth(const juce::String& text);

    double x = 0.0;
    double lastPosition = 0.0;
    double leftLimit = 5.0;
    const double inverseSampleRate;
    juce::String text;
};
