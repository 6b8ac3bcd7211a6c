#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mpegtest
{
// A folder of the test's own (inside the test's fresh HOME) for generated fixtures.
std::filesystem::path scratchFolder();
// Runs a test tool given as one line of blank-separated words (no shell); true when it exits with 0.
bool run(const std::string& command);
std::vector<uint8_t> readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// A 1.5 s test signal (a sweep, a square wave on the right, pink noise, a deep tremolo for
// transients) as a 16-bit WAV file.
std::filesystem::path makeSignal(int sampleRate, int channels);
// mpg123's float output, always stereo, with no gapless trimming.
std::vector<float> referenceDecode(const std::filesystem::path& file);
} // namespace mpegtest
