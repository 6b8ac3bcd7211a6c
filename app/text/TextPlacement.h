#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a text of extent (width, height) starts in the box (x, y, w, h). Only these justification
// bits count: 1 left, 2 right (neither: centred), 0x20 vertically centred (else at the top). The
// indent flag moves left and centred text 4 pixels right and right-aligned text 4 pixels left.
juce::Point<double> placeText(juce::Rectangle<double> box, double width, double height, int justification,
                              bool indent);
