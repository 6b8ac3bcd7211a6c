#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// MPEG audio files made at test time by the real encoders from seconds of noise, and what the
// reference tools say about them.

// Encodes seconds of 44.1 kHz noise with lame and the given options (e.g. {"-b", "128"},
// {"--resample", "8"}, {"-V", "2"}); an invalid file when the encoder fails.
juce::File encodeWithLame(const std::vector<std::string>& options, double seconds = 2.0, int channels = 2);
// The same with twolame (layer II).
juce::File encodeWithTwolame(const std::vector<std::string>& options, double seconds = 2.0, int channels = 2);

// One audio packet as ffprobe sees it: the header frames (Xing, Info) are not among them.
struct ReferencePacket
{
    std::int64_t position;
    std::int64_t size;
    bool operator==(const ReferencePacket&) const = default;
};
inline void PrintTo(const ReferencePacket& packet, std::ostream* out)
{
    *out << "{" << packet.position << ", " << packet.size << "}";
}
std::vector<ReferencePacket> ffprobePackets(const juce::File& file);

// Sample frames that mpg123 decodes from the file without gapless trimming.
std::int64_t mpg123FrameCount(const juce::File& file, int channels);

// How far a decode lies from a reference decoder's stereo output, against the ISO/IEC 11172-4
// full-accuracy limits.
inline const double fullAccuracyRmsLimit = std::pow(2.0, -15) / std::sqrt(12.0);
inline const double fullAccuracyLargestLimit = std::pow(2.0, -14);
struct ReferenceDifference
{
    double rms = 0;
    double largest = 0;
};
// Compares a decode (mono or stereo) with the stereo reference; both must have the same length.
ReferenceDifference compareWithReference(const std::vector<float>& decoded, int channels, const std::vector<float>& reference);
