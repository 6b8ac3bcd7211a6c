#pragma once

#include "app/VantrelleLookAndFeel.h"

// The program's look with its popup-menu colours tinted from one base colour: background shade 2,
// text and highlighted text shade 10, highlighted background shade 12 (see shadeColour).
class PopupMenuLookAndFeel : public VantrelleLookAndFeel
{
public:
    explicit PopupMenuLookAndFeel(juce::Colour base);
};
