#pragma once

#include "audioengine/resampling/ISRCImpl.h"
#include "audioengine/resampling/LowSpeedHighPass.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace vexolin::audioengine
{
// The system's conversion kernel: linear interpolation over a work buffer read from the source,
// with the 20 Hz high-pass blended in as the output rate falls below the file's own
// (h = rateRatio x |rate|: fully filtered below 0.4, a blend up to 0.8, unfiltered above).
// Rates of magnitude 256 or more give silence. A call that needs more source samples than the
// work buffer holds is served in pieces, with the same output a larger buffer would give.
class LinSRCHelper : public ISRCImpl
{
public:
    // The work buffer holds maxBlock x maxRate + 8 samples per channel.
    LinSRCHelper(int maxBlock, double maxRate);

    void setRatio(float sourceRate, float targetRate) override;
    void process(juce::PositionableAudioSource* source, double position, double rate, double ratio,
                 float* left, float* right, int count, bool reset) override;

private:
    using Outputs = float* const[2];

    void copy(juce::PositionableAudioSource* source, double position, double rate, Outputs out,
              int count);
    void interpolate(juce::PositionableAudioSource* source, double position, double rate,
                     Outputs out, int count);
    // Interpolates outputs first..last-1 (output i at position + i x rate) from a work buffer
    // that holds the source from sample start.
    void interpolateRange(double position, double rate, int first, int last, std::int64_t start,
                          Outputs out) const;
    // Reads count source samples from start into the work buffer from its first sample.
    void read(juce::PositionableAudioSource* source, std::int64_t start, int count);
    void filter(Outputs out, int count, double speedMagnitude, bool reset);

    juce::AudioBuffer<float> work;
    double rateRatio = 0.0;
    LowSpeedHighPass highPass;
};
} // namespace vexolin::audioengine
