#pragma once

#include <compare>
#include <cstdint>

// What a JUCE font name stands for when text is drawn the system's way.
enum class FaceKind : std::uint8_t
{
    other = 1,      // any other name: the stock GUI face
    sansSerif = 2,  // JUCE's default sans-serif name: the Arial face
    menuVista = 3,  // "DefaultMenuFont" on Windows Vista (never the case here)
    menu = 4        // "DefaultMenuFont" on any other system
};

// One entry of the system-text font cache, ordered by kind, then height, then bold (plain first).
struct FontCacheKey
{
    std::uint8_t kind;
    double height;  // the JUCE font height, unrounded: 11.0 and 11.4 are two keys
    std::uint8_t bold;

    auto operator<=>(const FontCacheKey&) const = default;
};
