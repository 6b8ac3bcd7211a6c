#pragma once

#include "tests/support/ByteWriter.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

// Sample files for the PCM containers, made at test time in the test's HOME: by sox and ffmpeg,
// by patching a tool's file, or by a header written here around samples that sox wrote.
namespace pcmfixtures
{
struct Layout
{
    int channels;
    int sampleRate;
};

juce::File home();
// 0.05 s of two tones (440 Hz left, 660 Hz right) written by sox with the given output options.
juce::File bySox(const std::string& name, Layout layout, const std::vector<std::string>& options);
// The source converted by ffmpeg with the given output options.
juce::File byFfmpeg(const std::string& name, const juce::File& source, const std::vector<std::string>& options);
// A copy of source with the first occurrence of one four-character code replaced by another.
juce::File withCodeReplaced(const std::string& name, const juce::File& source, const char* from, const char* to);
// The samples of source as raw signed little-endian integers of bits, as sox writes them.
std::vector<std::uint8_t> rawSamples(const juce::File& source, int bits);

// A RIFF WAVE image with one "fmt " chunk (16 bytes) and one data chunk.
ByteWriter wavImage(int tag, int channels, int sampleRate, int bits, int blockAlign,
                    const std::vector<std::uint8_t>& data);
// The same ".snd" file as a "dns." file: little-endian header and samples.
juce::File littleEndianSnd(const std::string& name, const juce::File& bigEndianSnd);

juce::File save(const std::string& name, const ByteWriter& image);
// The length the host reports for the image saved as name; -1 when the host gives no reader.
std::int64_t hostFrames(const std::string& name, const ByteWriter& image);
// Frames of the file as soxi counts them.
std::int64_t soxFrames(const juce::File& file);
} // namespace pcmfixtures
