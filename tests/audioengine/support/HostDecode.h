#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

// A file decoded through the real plug-in host and modules, as the engine sees it: stereo float32.
struct DecodedAudio
{
    bool opened = false;
    double sampleRate = 0;
    std::int64_t lengthInFrames = 0;
    std::vector<float> interleaved; // left, right, left, ...
};

// Decodes frames [firstFrame, firstFrame + frameCount) (to the end when frameCount is -1).
DecodedAudio decodeThroughHost(const juce::File& file, std::int64_t firstFrame = 0, std::int64_t frameCount = -1);

// The reference decode of a tool that writes raw float32 to standard output, e.g.
// referenceFloats("sox", {path, "-t", "f32", "-", "remix", "1", "2"}).
std::vector<float> referenceFloats(const std::string& program, const std::vector<std::string>& arguments);
