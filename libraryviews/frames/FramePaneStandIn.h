#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Fills the place of a frame's info window while that view is not part of the
// program yet: it paints the libraries' background and does nothing else. Message thread.
class FramePaneStandIn : public juce::Component
{
public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff181818)); }
};
