#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <memory>

namespace text
{
// The deepest element nesting any of the program's XML texts uses, with a wide margin. JUCE's parser
// recurses once per level, so a hand-made text nested tens of thousands deep would overflow the stack.
constexpr int maxXmlNesting = 128;

// True when no element of `xml` lies deeper than `maxDepth` levels. Comments, CDATA sections,
// processing instructions, declarations and quoted attribute values are skipped; the text is not
// otherwise checked (the parser does that). Runs in one pass without allocating.
bool xmlNestingWithin(juce::StringRef xml, int maxDepth = maxXmlNesting);

// Parses `xml` with JUCE's parser after checking its nesting. Returns nullptr and sets `error` when
// the text is nested too deeply or does not parse.
std::unique_ptr<juce::XmlElement> parseBoundedXml(const juce::String& xml, juce::String& error);
} // namespace text
