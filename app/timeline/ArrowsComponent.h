#pragma once

#include "app/widgets/ButtonListenerHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PositionAudioProcess;
class SpaceConverter;

// A left and a right arrow over a timeline that scroll its visible range while held down: each
// step moves 10 pixels further than the one before, up to 100 pixels every 100 ms, and a new
// press starts again at 10. An arrow shows only while there is more of the timeline on its side.
// The component takes the mouse only on its arrows; clicks elsewhere reach what lies beneath.
// The owner places it with setBoundsAndLayout and connects visibleRangeChanged to the timeline's
// range signal. Message thread only.
class ArrowsComponent : public juce::Component,
                        private juce::AsyncUpdater,
                        private ButtonListenerHandler<ArrowsComponent>
{
public:
    // The position process of the sequencers that own one is accepted and not used.
    explicit ArrowsComponent(SpaceConverter& range, PositionAudioProcess* positionProcess = nullptr);

    void setBoundsAndLayout(int x, int y, int width, int height);
    // Shows each arrow when there is more of the timeline on its side.
    void updateArrowStates();
    // The slot for the timeline's range signal: updates the arrows asynchronously.
    void visibleRangeChanged(double start, double end);

    void paint(juce::Graphics& g) override;
    bool hitTest(int x, int y) override;

private:
    friend class ButtonListenerHandler<ArrowsComponent>;

    void handleAsyncUpdate() override;
    // A press of either arrow starts again at the lowest speed.
    void arrowStateChanged(juce::Button* button);
    void scrollLeft(juce::Button*);
    void scrollRight(juce::Button*);
    // One step of a held arrow: direction -1 left, +1 right.
    void scroll(int direction);

    SpaceConverter& range;
    juce::ImageButton leftButton{"LeftButton"}, rightButton{"RightButton"};
    double speed = 0.0; // pixels per step, negative to the left
};
