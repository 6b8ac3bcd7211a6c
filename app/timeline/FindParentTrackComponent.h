#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ITrackComponent;

// The nearest of the component's parents that is a timeline track block, or null when none is.
// The component itself is not considered.
ITrackComponent* findParentTrackComponent(const juce::Component& component);
