#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace trackanalysis
{
// The stored form of a beat grid document: its text zlib-compressed (RFC 1950, default level) and
// written in JUCE's own base-64 form ("byte count." then its table).
std::string encodeBeatGrid(const juce::XmlElement& beats);
} // namespace trackanalysis
