#pragma once

#include <juce_graphics/juce_graphics.h>

// The image of that name in the program's resource folder, decoded once per process through JUCE's
// image cache; an invalid image when the file is missing.
juce::Image getResourceImage(const juce::String& name);

// 0 "arrow_up.png", 1 "arrow_right.png", 2 "arrow_down.png", 3 "arrow_left.png"; any other
// direction gives an invalid image.
juce::Image getArrowImage(int direction);

// The small arrow button of combo boxes: a grey gradient down the rectangle (from y 0 to its height,
// in the graphics' own coordinates) with the arrow centred in it in grey (127, 127, 127).
void drawArrowButton(juce::Graphics& g, int x, int y, int width, int height, int direction);
