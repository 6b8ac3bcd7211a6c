#pragma once

#include "app/text/GdiFontCache.h"

#include <juce_graphics/juce_graphics.h>

// Text drawn the system's way: whole-pixel placement of the text's extent, in the cached font that
// stands for the graphics' current font, in its current colour. Lines are not stacked: every piece
// between line feeds is drawn at the same place (callers pass single lines), while measuring adds
// the pieces' widths.
namespace gditext
{
struct Extent
{
    int width;   // the advance width of the string
    int height;  // the font's ascent plus descent, each rounded
};

Extent extentOf(const juce::Font& font, const juce::String& text);

// All GDI text sits one pixel lower than its box; width and height are at least 1.
void draw(GdiFontCache& cache, juce::Graphics& g, const juce::String& text, float x, float y, float width,
          float height, int justification, bool indent);

// The widths of the pieces between line feeds added up; 0 for an empty text.
int measure(GdiFontCache& cache, const juce::Font& font, const juce::String& text);
} // namespace gditext
