/*
 * Maps a JUCE font to a key and the key to a system font, which is created on the first request
 * and shared from then on. The new font is built from the key alone, so properties outside the
 * key, such as italic or underline, do not reach it.
 */
#include "app/text/GdiFontCache.h"

#include "app/native/SystemFonts.h"

#include <cmath>

FaceKind GdiFontCache::kindOf(const juce::Font& font)
{
    const auto name = font.getTypefaceName();
    if (name == juce::Font::getDefaultSansSerifFontName())
        return FaceKind::sansSerif;
    // The system is never Vista here.
    if (name == "DefaultMenuFont")
        return FaceKind::menu;
    return FaceKind::other;
}

FontCacheKey GdiFontCache::keyOf(const juce::Font& font)
{
    return {static_cast<std::uint8_t>(kindOf(font)), static_cast<double>(font.getHeight()),
            static_cast<std::uint8_t>(font.isBold() ? 1 : 0)};
}

const juce::Font& GdiFontCache::fontFor(const juce::Font& font)
{
    const auto key = keyOf(font);
    auto found = fonts.find(key);
    if (found == fonts.end())
        found = fonts.emplace(key, create(key)).first;
    // The reference stays valid while the cache lives: map entries do not move when others are
    // added, and none are erased.
    return found->second;
}

juce::Font GdiFontCache::create(const FontCacheKey& key)
{
    juce::String face;
    switch (static_cast<FaceKind>(key.kind))
    {
        case FaceKind::sansSerif: face = native::arialFaceName(); break;
        case FaceKind::menuVista:
        case FaceKind::menu: face = native::menuFaceName(); break;
        case FaceKind::other: face = native::stockGuiFaceName(); break;
    }
    // The system's font of this height has an em of that many pixels.
    const double em = roundHalfToEven(key.height);
    // A JUCE font height spans ascent plus descent, not the em, hence the factor: height 12.5
    // gives an em of 12, and at a ratio of 1.15 a JUCE height of 13.8.
    return juce::Font(face, static_cast<float>(em * native::heightPerEm(face)),
                      key.bold != 0 ? juce::Font::bold : juce::Font::plain);
}

int roundHalfToEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    // Taking the floor first makes this work below zero too: -2.5 has floor -3 and fraction 0.5,
    // and as -3 is odd the result is -2.
    if (fraction != 0.5)
        return static_cast<int>(std::floor(value + 0.5));
    const auto lower = static_cast<long long>(floor);
    return static_cast<int>(lower % 2 == 0 ? lower : lower + 1);
}
