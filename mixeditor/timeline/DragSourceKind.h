#pragma once

#include <juce_core/juce_core.h>

// The kind of block (IPositionedComponent::Type) that a dragged item makes: a description holding a
// "<track" element is a track; the tool-bar words "EQ", "FILTER", "FX", "LOOP", "REVERSE" and
// "X-FADE" are their tools and the transition; anything else is 0.
int getDragSourceKind(const juce::String& description);
