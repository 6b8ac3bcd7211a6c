// The program's own text: system-style placement and measuring through the font cache, and AGG text
// in the language manager's font.
#include "app/VantrelleLookAndFeel.h"
#include "app/localisation/LanguageManager.h"
#include "app/native/SystemFonts.h"
#include "app/text/GdiText.h"
#include "app/text/TextPlacement.h"
#include "tests/app/SnapshotProbes.h"

#include <gtest/gtest.h>

namespace
{
// Bits that are combined: left | vcentred is 1 + 32 = 33.
constexpr int left = 1, right = 2, vcentred = 0x20;
const juce::Colour white = juce::Colours::white;

juce::Font sansSerif(float height, bool bold = false)
{
    return juce::Font(height, bold ? juce::Font::bold : juce::Font::plain);
}

// The em in pixels that a cached font was made with.
double emOf(const juce::Font& font)
{
    // A JUCE font height covers ascent and descent, so it is divided by the face's height for one
    // em.
    return font.getHeight() / native::heightPerEm(font.getTypefaceName());
}

// Draws black on white, so any pixel that is not white counts as ink in the callers' checks.
juce::Image textImage(VantrelleLookAndFeel& look, const juce::Font& font, const juce::String& text,
                      juce::Rectangle<float> box, int justification, bool indent, int width = 100, int height = 20)
{
    return probes::drawn(width, height, white, [&](juce::Graphics& g) {
        g.setColour(juce::Colours::black);
        g.setFont(font);
        look.drawTextGdi(g, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification, indent);
    });
}
} // namespace

TEST(TextPlacement, JustificationBitsAndIndentPlaceTheExtent)
{
    const juce::Rectangle<double> box(10, 5, 100, 20);
    // The extent is 30 x 14 in a box from x 10 to 110. Right gives 110 - 30 = 80, centred 10 +
    // (100 - 30) / 2 = 45, and vcentred 5 + (20 - 14) / 2 = 8. The indent adds 4 to left and
    // centred text and takes 4 from right-aligned text. Bits 8 and 16 leave y at the top, and left
    // wins over right.
    const struct
    {
        int justification;
        bool indent;
        double x, y;
    } cases[] = {
        {left, false, 10, 5},          {left, true, 14, 5},
        {right, false, 80, 5},         {right, true, 76, 5},
        {0, false, 45, 5},             {0, true, 49, 5},
        {left | vcentred, false, 10, 8}, {right | 8 | 16, false, 80, 5},
        {left | right, false, 10, 5},
    };
    for (const auto& c : cases)
    {
        const auto at = placeText(box, 30, 14, c.justification, c.indent);
        EXPECT_EQ(at, juce::Point<double>(c.x, c.y)) << "justification " << c.justification << " indent " << c.indent;
    }
}

TEST(GdiText, Justification33PutsAFourteenPixelTextAtRowFourWithNoInkAbove)
{
    VantrelleLookAndFeel look;
    GdiFontCache cache;
    const auto font = sansSerif(12.0f);
    // The row numbers below hold only for a cell 14 pixels high.
    ASSERT_EQ(gditext::extentOf(cache.fontFor(font), "Hxg").height, 14);
    const auto image = textImage(look, font, "Hxg", {0, 0, 100, 20}, left | vcentred, false);
    const auto ink = probes::inkBounds(image, white);
    // Without ink the bounds would be empty and their position would say nothing.
    ASSERT_FALSE(ink.isEmpty());
    // The cell's top is row 1 + (20 - 14) / 2; the capital's top sits a little below it.
    EXPECT_GE(ink.getY(), 4);
    EXPECT_LE(ink.getY(), 7);
    EXPECT_LE(ink.getBottom(), 4 + 14);
}

TEST(GdiText, RightAndCentredPlacementMoveTheInkByTheComputedWholePixels)
{
    VantrelleLookAndFeel look;
    GdiFontCache cache;
    const auto font = sansSerif(12.0f);
    const int width = gditext::extentOf(cache.fontFor(font), "Wave").width;
    // The ink starts a little to the side of the cell's edge, by an amount that depends on the
    // glyph. Measuring against the left-aligned drawing cancels it, so the shifts are those of the
    // cell alone.
    const int leftInk = probes::inkBounds(textImage(look, font, "Wave", {0, 0, 100, 20}, left, false), white).getX();
    // At right the cell moves by 100 - width, with the indent by 4 less. The centred shift is a
    // whole-number division, so an odd remainder loses its half pixel.
    const struct
    {
        int justification;
        bool indent;
        int shift;
    } cases[] = {{left, true, 4}, {right, false, 100 - width}, {right, true, 96 - width},
                 {0, false, (100 - width) / 2}, {0, true, (100 - width) / 2 + 4}};
    for (const auto& c : cases)
    {
        const auto image = textImage(look, font, "Wave", {0, 0, 100, 20}, c.justification, c.indent);
        EXPECT_EQ(probes::inkBounds(image, white).getX(), leftInk + c.shift)
            << "justification " << c.justification << " indent " << c.indent;
    }
}

TEST(GdiText, AnEmptyTextDrawsNothingAndMeasuresZero)
{
    VantrelleLookAndFeel look;
    EXPECT_TRUE(probes::inkBounds(textImage(look, sansSerif(12.0f), "", {0, 0, 100, 20}, 0, true), white).isEmpty());
    EXPECT_EQ(look.getTextWidthGdi("", sansSerif(12.0f)), 0);
}

TEST(GdiText, ALineBreakMeasuresAsTheSumOfItsPiecesWithoutTheBlanksAfterIt)
{
    VantrelleLookAndFeel look;
    const auto font = sansSerif(11.0f);
    const int first = look.getTextWidthGdi("Left side", font), second = look.getTextWidthGdi("right", font);
    // The lines are added up; the widest one does not decide. The break and the blanks after it
    // count nothing, while the plain space in the next check does.
    EXPECT_EQ(look.getTextWidthGdi("Left side\n \t\nright", font), first + second);
    EXPECT_GT(look.getTextWidthGdi("Left side right", font), first + second);

    // measureTextGdi takes its font from a graphics context, so the smallest image will do:
    // nothing is drawn.
    juce::Image image(juce::Image::ARGB, 1, 1, true);
    juce::Graphics g(image);
    g.setFont(font);
    EXPECT_EQ(look.measureTextGdi("Left side\n right", g), first + second);
}

TEST(GdiFontCache, HeightsAreKeptUnroundedButFontsAreWholePixelsRoundedHalfToEven)
{
    GdiFontCache cache;
    const auto& at11 = cache.fontFor(sansSerif(11.0f));
    const auto& at11point4 = cache.fontFor(sansSerif(11.4f));
    // 11.0 and 11.4 are two entries although both give a font of 11 pixels, because the key keeps
    // the height as asked for.
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NEAR(emOf(at11), 11.0, 0.001);
    EXPECT_NEAR(emOf(at11point4), 11.0, 0.001);
    EXPECT_EQ(at11.getTypefaceName(), "Liberation Sans");
    // 12.5 lies halfway and goes to the even 12, where rounding up would give 13; 11.5 also goes
    // to 12. Just above the half, 12.51 gives 13.
    EXPECT_NEAR(emOf(cache.fontFor(sansSerif(12.5f))), 12.0, 0.001);
    EXPECT_NEAR(emOf(cache.fontFor(sansSerif(11.5f))), 12.0, 0.001);
    EXPECT_EQ(roundHalfToEven(12.5), 12);
    EXPECT_EQ(roundHalfToEven(11.5), 12);
    EXPECT_EQ(roundHalfToEven(12.51), 13);

    const auto sizeBefore = cache.size();
    EXPECT_TRUE(cache.fontFor(sansSerif(11.0f, true)).isBold());
    EXPECT_FALSE(cache.fontFor(sansSerif(11.0f)).isBold());
    // Bold adds one entry; the plain 11.0 is found again and adds none.
    EXPECT_EQ(cache.size(), sizeBefore + 1);
}

TEST(GdiFontCache, KeysOrderByKindThenHeightThenBold)
{
    EXPECT_EQ(GdiFontCache::kindOf(sansSerif(11.0f)), FaceKind::sansSerif);
    EXPECT_EQ(GdiFontCache::kindOf(juce::Font("DefaultMenuFont", 12.0f, 0)), FaceKind::menu);
    EXPECT_EQ(GdiFontCache::kindOf(juce::Font("Verdana", 12.0f, 0)), FaceKind::other);
    // In each pair the later fields point the other way where they can: kind 1 comes first despite
    // its greater height and bold, and height 10 comes first despite its bold.
    EXPECT_LT((FontCacheKey{1, 20.0, 1}), (FontCacheKey{2, 10.0, 0}));
    EXPECT_LT((FontCacheKey{2, 10.0, 1}), (FontCacheKey{2, 11.0, 0}));
    EXPECT_LT((FontCacheKey{2, 11.0, 0}), (FontCacheKey{2, 11.0, 1}));
}

TEST(GdiText, VerdanaDrawsInTheStockFaceNotInTheMenuFace)
{
    VantrelleLookAndFeel look;
    // The same text is used for all the fonts, so a difference between two images can come only
    // from the font.
    const auto drawnIn = [&](const juce::Font& font) {
        return textImage(look, font, "Verdana 0123", {0, 0, 100, 20}, left, false);
    };
    const auto verdana = drawnIn(juce::Font("Verdana", 12.0f, 0));
    EXPECT_TRUE(probes::identical(verdana, drawnIn(sansSerif(12.0f))));
    // Shows that the comparison can tell two faces apart, which gives the match above its meaning.
    EXPECT_FALSE(probes::identical(verdana, drawnIn(juce::Font("DefaultMenuFont", 12.0f, 0))));
}

TEST(AggText, TheSecondLineIsOneAndAHalfFontHeightsLowerInTheCurrentColour)
{
    auto& languages = lm::LanguageManager::getInstance();
    // The text is drawn with this font file, so without one the checks below would have nothing to
    // measure.
    ASSERT_TRUE(languages.getFontFile().isNotEmpty());
    VantrelleLookAndFeel look;
    const auto image = probes::drawn(120, 100, white, [&](juce::Graphics& g) {
        g.setColour(juce::Colours::red);
        g.setFont(sansSerif(20.0f));
        look.drawText(g, "H\nH", 10.0f, 5.0f, 100.0f, 90.0f, left, false);
    });
    // The image is split at row 30. The first line starts at y 5 and the second 1.5 x 20 = 30 rows
    // lower, so each part holds one H.
    const auto first = probes::inkBounds(image, white, {0, 0, 120, 30});
    const auto second = probes::inkBounds(image, white, {0, 30, 120, 70});
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second.getY() - first.getY(), 30);
    EXPECT_EQ(second.getX(), first.getX());
    // The stem of the H is fully covered.
    EXPECT_TRUE(probes::near(image.getPixelAt(first.getX() + 1, first.getCentreY()), juce::Colours::red, 8));
}

TEST(AggText, TextWidthIsTheLanguageManagersMeasure)
{
    auto& languages = lm::LanguageManager::getInstance();
    ASSERT_TRUE(languages.getFontFile().isNotEmpty());
    VantrelleLookAndFeel look;
    // The widths must agree exactly, for a whole height and for a fractional one.
    for (const float height : {11.0f, 14.5f})
        EXPECT_EQ(look.getTextWidth("Play position 01:23.45", sansSerif(height)),
                  lm::measureTextWidth(languages, "Play position 01:23.45", languages.getFontFile(), height));
}

TEST(AggText, AFractionalXMovesTheInkBySubPixels)
{
    VantrelleLookAndFeel look;
    const auto at = [&](float x) {
        return probes::drawn(60, 30, white, [&](juce::Graphics& g) {
            g.setColour(juce::Colours::black);
            g.setFont(sansSerif(14.0f));
            look.drawText(g, "l", x, 0.0f, 50.0f, 20.0f, left, false);
        });
    };
    // If x were cut to whole pixels, 10.0 and 10.5 would give the same image.
    EXPECT_FALSE(probes::identical(at(10.0f), at(10.5f)));
}
