#pragma once

#include <juce_core/juce_core.h>

namespace native
{
// The file of the system's "Arial" font as fontconfig matches it (on Debian, Liberation Sans from
// fonts-liberation2); empty when fontconfig finds no file.
juce::String arialFontFile();

// The faces that system-drawn text uses in place of the Windows ones: "Arial" is Liberation Sans
// (Arial's metrics), the stock GUI face is the same, and the menu face is one fixed sans face.
juce::String arialFaceName();
juce::String stockGuiFaceName();
juce::String menuFaceName();

// A JUCE font's height is its ascent plus descent: this is that height for an em of 1 pixel in the
// named face (1 when fontconfig finds no file for it).
double heightPerEm(const juce::String& faceName);
} // namespace native
