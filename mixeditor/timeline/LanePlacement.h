#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Places a block on its lane: from x, at least 3 pixels wide so that a short event stays visible,
// as high as the lane.
void placeOnLane(juce::Component& block, int x, int width);
