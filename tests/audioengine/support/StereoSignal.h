#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <vector>

// Interleaved stereo float samples (left, right, left, ...) held in memory.
using Interleaved = std::vector<float>;

// A positionable source over interleaved stereo samples that reads silence outside them, at any
// position, negative ones included (as a file source does).
class InterleavedSource : public juce::PositionableAudioSource
{
public:
    explicit InterleavedSource(Interleaved samples);

    void prepareToPlay(int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition(juce::int64 position) override { readPosition = position; }
    juce::int64 getNextReadPosition() const override { return readPosition; }
    juce::int64 getTotalLength() const override { return static_cast<juce::int64>(samples.size() / 2); }
    bool isLooping() const override { return false; }

    float sample(int channel, juce::int64 position) const;

private:
    Interleaved samples;
    juce::int64 readPosition = 0;
};

// A stereo signal made by sox at 44100 Hz, e.g. soxSignal(1.0, {"sine", "1000"}); noise is
// repeatable.
Interleaved soxSignal(double seconds, const std::vector<std::string>& synthArguments,
                      const std::vector<std::string>& effects = {});

void writeInterleaved(const std::string& path, const Interleaved& samples);
std::string homeFile(const std::string& name);

// Two channel buffers filled block by block and then read as one interleaved signal.
struct StereoOutput
{
    explicit StereoOutput(int frames) : left(static_cast<std::size_t>(frames)), right(left) {}
    Interleaved interleaved() const;
    std::vector<float> left, right;
};
