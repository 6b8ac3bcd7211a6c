#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class PositionedComponent;

// The blocks among the lane's child components, in child order; none without a lane.
std::vector<PositionedComponent*> laneBlocks(const juce::Component* lane);
