#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lm
{
class LanguageManager;
}

// Text drawn through AGG and FreeType in the language manager's font file, at the graphics' current
// font height and in its current colour. Placement keeps fractions of a pixel; the text's top is
// one pixel below y, and each line feed starts a line 1.5 font heights lower, back at the start x.
namespace aggtext
{
void draw(lm::LanguageManager& languages, juce::Graphics& g, const juce::String& text, float x, float y,
          float width, float height, int justification, bool indent);
} // namespace aggtext
