#pragma once

#include "audioengine/resampling/IStretchableAudio.h"

#include <memory>

namespace juce
{
class PositionableAudioSource;
}

namespace vexolin::audioengine
{
class ISRCImpl;

// Resamples its input at any signed speed through a kernel borrowed from the resampler that owns
// both. The input is either a positionable source read directly (a clip's streaming buffer) or an
// upstream stage; exactly one is set at a time.
class SampleRateConverter : public IStretchableAudio
{
public:
    explicit SampleRateConverter(ISRCImpl* kernel);

    // Reads directly from source (borrowed); clears the upstream input.
    void setInputReader(juce::PositionableAudioSource* source, float sourceRate, float targetRate);
    // Records an upstream stage (borrowed) as the input; clears the direct input.
    void setInputSource(IStretchableAudio* upstream, float sourceRate, float targetRate);
    bool isReadingFrom(const juce::PositionableAudioSource* source) const;

    // jump resets the kernel's filter.
    void process(double position, double speed, double ratio, float* left, float* right, int count,
                 bool jump) override;

private:
    juce::PositionableAudioSource* directInput = nullptr;
    IStretchableAudio* upstreamInput = nullptr;
    ISRCImpl* kernel;
};

// Both make the linear kernel; the stereo resampler picks one by its kernel flag.
std::unique_ptr<ISRCImpl> createDefaultResampler(int maxBlock, double maxRate);
std::unique_ptr<ISRCImpl> createAlternateResampler(int maxBlock, double maxRate);
} // namespace vexolin::audioengine
