#pragma once

#include <agg_font_cache_manager.h>
#include <agg_font_freetype.h>

#include <juce_core/juce_core.h>

// The FreeType font engine and glyph cache shared by every AGG drawing context.
namespace aggfonts
{
using FontEngine = agg::font_engine_freetype_int32;
using FontCache = agg::font_cache_manager<FontEngine>;

// Loads face 0 of fontFile with 8-bit grey glyphs at a height in pixels, upright in y-down space.
bool loadFont(FontEngine& engine, const juce::String& fontFile, double height);

// The sum of the glyph advances of text with kerning, in pixels, for the font loaded last.
double advanceWidth(FontCache& cache, const juce::String& text);
} // namespace aggfonts
