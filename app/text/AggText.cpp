/*
 * Places the text once as a single block, then moves a pen through the pieces between line feeds,
 * drawing each with the language manager's font.
 */
#include "app/text/AggText.h"

#include "app/drawing/AggGraphicsContext.h"
#include "app/localisation/LanguageManager.h"
#include "app/text/TextLines.h"
#include "app/text/TextPlacement.h"

namespace
{
constexpr double lineSpacing = 1.5;
}

namespace aggtext
{
void draw(lm::LanguageManager& languages, juce::Graphics& g, const juce::String& text, float x, float y,
          float width, float height, int justification, bool indent)
{
    if (g.getClipBounds().isEmpty())
        return;
    const auto fontFile = languages.getFontFile();
    const double fontHeight = g.getCurrentFont().getHeight();
    const double textWidth = lm::measureTextWidth(languages, text, fontFile, fontHeight);
    // The block is as wide as the whole measured text and one font height high, whatever the
    // number of lines.
    const auto start = placeText({x, y + 1.0, width, height}, textWidth, fontHeight, justification, indent);

    AggGraphicsContext agg(g, languages.getFontEngine(), languages.getFontCacheManager(),
                           AggGraphicsContext::Compositing::maskInCurrentColour);
    agg.verticalAlignment = AggGraphicsContext::VerticalAlignment::top;
    double penX = start.x, penY = start.y;
    textlines::forEachPiece(text, [&](const juce::String& piece, int lineFeedsBefore) {
        if (lineFeedsBefore > 0)
        {
            // Blank lines yield no piece and show up just in the count: at font height 12, two
            // line feeds move the pen down 2 * 1.5 * 12 = 36 pixels.
            penY += lineFeedsBefore * lineSpacing * fontHeight;
            penX = start.x;
        }
        // If the font does not load, the piece is skipped and the pen stays where it was.
        if (aggfonts::loadFont(languages.getFontEngine(), fontFile, fontHeight))
            penX = agg.text(penX, penY, piece);
    });
}
} // namespace aggtext
