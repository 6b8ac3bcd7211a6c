#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Audio and peak files for the analysis store's tests, made in the test's fresh
// HOME.
namespace peakfixtures
{
// A stereo 16-bit 44.1 kHz WAV of a sine with the given number of samples (made
// by sox).
std::string makeWav(const std::string& name, int samples);
// A peak file at path as the writer lays it out, but with any version and
// count, followed by the given bytes (fewer than count make a file cut short).
void writeRawPeakFile(const std::string& path, int version, int count, const std::vector<std::uint8_t>& bytes);
// The peak file of an audio file (the one the cache and the writer use).
std::string peakFileOf(const std::string& audioPath);
} // namespace peakfixtures
