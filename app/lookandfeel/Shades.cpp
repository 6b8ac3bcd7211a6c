/*
 * Computes tints and shades by blending a colour over white or black at an opacity taken from a
 * fixed table. Both colour functions read their table through entry, which clamps the level.
 * withAlpha replaces the colour's own alpha, so a translucent base gives the same result as an
 * opaque one, black apart.
 */
#include "app/lookandfeel/Shades.h"

#include <array>

namespace
{
constexpr std::array<float, 13> shadeFactors{0.1f, 0.25f, 0.33f, 0.5f, 0.66f, 0.75f, 1.1f,
                                             1.25f, 1.33f, 1.5f, 1.66f, 1.75f, 2.0f};
constexpr std::array<float, 6> darkShadeOpacities{0.75f, 0.66f, 0.5f, 0.33f, 0.25f, 0.1f};

template <std::size_t size>
float entry(const std::array<float, size>& table, int level)
{
    return table[static_cast<std::size_t>(juce::jlimit(0, static_cast<int>(size) - 1, level))];
}
} // namespace

float getDefaultFontHeight()
{
    return 11.0f;
}

juce::Colour shadeColour(juce::Colour colour, int level)
{
    const float factor = entry(shadeFactors, level);
    if (factor <= 1.0f)
        return juce::Colours::white.overlaidWith(colour.withAlpha(factor));
    if (colour == juce::Colours::black)
        return juce::Colours::white.overlaidWith(colour.withAlpha(factor - 1.0f));
    // Level 8 has factor 1.33, which leaves an opacity of 0.33.
    return juce::Colours::black.overlaidWith(colour.withAlpha(factor - 1.0f));
}

juce::Colour darkShadeColour(juce::Colour colour, int level)
{
    return juce::Colours::black.overlaidWith(colour.withAlpha(entry(darkShadeOpacities, level)));
}
