#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Writes the peak file of an audio file (one zlib stream: version 1, the count
// and the peak bytes, both integers big-endian) and asks the peak cache to
// reload the track under its library id. The file is written beside its final
// name and renamed over it, so a load running at the same time reads either the
// old file or the new one, never part of one. False when the file cannot be
// written.
bool writePeakFile(std::int64_t trackKey, const juce::String& audioFilePath, const std::vector<std::uint8_t>& peaks);
