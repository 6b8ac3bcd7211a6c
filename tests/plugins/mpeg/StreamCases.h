#pragma once

#include "tests/plugins/mpeg/Layer1StreamWriter.h"

#include <filesystem>
#include <span>
#include <string>

namespace mpegtest
{
// A stream made by lame or twolame from the common test signal.
struct EncodedCase
{
    const char* name;
    int inputRate;
    int channels;
    const char* encoder; // command with {in} and {out}
};

// Layer III of MPEG-1, 2 and 2.5 and layer II of MPEG-1 and 2, over their bit rates, modes and tables.
extern const std::span<const EncodedCase> encodedCases;
// Layer I streams of the test's own writer, over both versions, the modes and the joint-stereo bounds.
extern const std::span<const Layer1StreamSettings> layer1Cases;

// Runs encoder (a command with {in} and {out}) on input; true when it succeeded.
bool encode(const char* encoder, const std::filesystem::path& input, const std::filesystem::path& output);
// The case's stream in the scratch folder; an empty path when the encoder failed.
std::filesystem::path encodedStream(const EncodedCase& c);
} // namespace mpegtest
