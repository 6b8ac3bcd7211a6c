#pragma once

#include <juce_core/juce_core.h>

namespace tl
{
constexpr int genreCount = 148;

// The name of an ID3v1 genre code (0 to 147, the published list with the Winamp extensions).
const char* genreName(int code);

// The genre of an ID3 genre text: "(17)" and "17" give the name of code 17 and "(17)Rock & Roll"
// too (the number in parentheses wins); an unknown number alone gives "Unknown"; "RX" and "CR"
// stand for "Remix" and "Cover"; any other text is the genre as it stands.
juce::String resolveGenre(const juce::String& text);

// The names offered in the genre boxes: the table without code 133, sorted ignoring case.
const juce::StringArray& getGenreNames();
} // namespace tl
