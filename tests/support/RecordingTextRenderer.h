#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

// A software renderer that paints into its image as usual and also records every glyph drawn inside
// the clip, with its colour, so that a test reads back the texts a painting wrote:
//     RecordingTextRenderer renderer(image);
//     { juce::Graphics g(renderer); paintSomething(g); }
//     EXPECT_EQ(renderer.text(), "3/12");
// JUCE draws no glyph for white space: a gap wider than the previous glyph's advance reads as one blank.
class RecordingTextRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        juce::juce_wchar character;
        juce::Colour colour;
        float x;     // where the glyph starts, in the painting's coordinates
        float right; // x plus the glyph's advance
    };

    explicit RecordingTextRenderer(const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer(image) {}

    void drawGlyph(int glyphNumber, const juce::AffineTransform& transform) override
    {
        const auto& font = getFont();
        const auto character = characterOf(font, glyphNumber);
        const auto at = juce::Point<float>().transformedBy(transform); // the origin on the baseline
        if (getClipBounds().toFloat().contains(at.translated(0.5f, -0.5f)))
            glyphs.push_back({character, stack->fillType.colour, at.x,
                              at.x + font.getStringWidthFloat(juce::String::charToString(character))});
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, transform);
    }

    // The recorded glyphs as one text, in drawing order.
    juce::String text() const
    {
        juce::String result;
        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            if (i > 0 && glyphs[i].x > glyphs[i - 1].right + 0.5f)
                result << ' ';
            result << juce::String::charToString(glyphs[i].character);
        }
        return result;
    }

    // The colour of every recorded glyph, or transparent black when none was drawn or they differ.
    juce::Colour colour() const
    {
        if (glyphs.empty())
            return {};
        for (const auto& glyph : glyphs)
            if (glyph.colour != glyphs.front().colour)
                return {};
        return glyphs.front().colour;
    }

    void clear() { glyphs.clear(); }

    std::vector<Glyph> glyphs;

private:
    // The typeface's glyph numbers of the printable ASCII characters, read back; other glyphs are
    // taken for the character of that code, as the system's font files number them.
    static juce::juce_wchar characterOf(const juce::Font& font, int glyphNumber)
    {
        juce::Array<int> numbers;
        juce::Array<float> offsets;
        juce::String printable;
        for (juce::juce_wchar c = 0x21; c < 0x7f; ++c)
            printable << juce::String::charToString(c);
        font.getGlyphPositions(printable, numbers, offsets);
        const int index = numbers.indexOf(glyphNumber);
        return index >= 0 ? printable[index] : juce::juce_wchar(glyphNumber);
    }
};
