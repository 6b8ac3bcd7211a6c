#pragma once

#include <juce_graphics/juce_graphics.h>

// The height of the program's own label, editor and table-cell text: 11.
float getDefaultFontHeight();

// Level 0..12: up to level 5 a tint (the colour at opacity 0.1 .. 0.75 over white), from level 6 a
// shade (the colour at opacity 0.1 .. 1.0 over black); opaque black itself gives greys (black at
// that opacity over white), so black blocks still show. Levels outside the range are clamped.
juce::Colour shadeColour(juce::Colour colour, int level);

// Level 0..5: the colour at opacity 0.75 .. 0.1 over black. Levels outside the range are clamped.
juce::Colour darkShadeColour(juce::Colour colour, int level);
