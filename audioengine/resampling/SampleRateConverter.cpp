/*
 * Forwards rendering to a borrowed kernel once a setter has bound an input and passed the kernel
 * the two sample rates. Each setter nulls the other input pointer, so at most one is set. The
 * factories at the end build the kernels; a kernel must stay alive as long as a converter renders
 * through it.
 */
#include "audioengine/resampling/SampleRateConverter.h"

#include "audioengine/resampling/LinSRCHelper.h"

namespace vexolin::audioengine
{
SampleRateConverter::SampleRateConverter(ISRCImpl* kernelToUse) : kernel(kernelToUse)
{
}

void SampleRateConverter::setInputReader(juce::PositionableAudioSource* source, float sourceRate,
                                         float targetRate)
{
    directInput = source;
    upstreamInput = nullptr;
    kernel->setRatio(sourceRate, targetRate);
}

void SampleRateConverter::setInputSource(IStretchableAudio* upstream, float sourceRate,
                                         float targetRate)
{
    upstreamInput = upstream;
    directInput = nullptr;
    kernel->setRatio(sourceRate, targetRate);
}

// Compares addresses only: null matches before the first setter call and again after
// setInputSource.
bool SampleRateConverter::isReadingFrom(const juce::PositionableAudioSource* source) const
{
    return directInput == source;
}

void SampleRateConverter::process(double position, double speed, double ratio, float* left,
                                  float* right, int count, bool jump)
{
    kernel->process(directInput, position, speed, ratio, left, right, count, jump);
}

std::unique_ptr<ISRCImpl> createDefaultResampler(int maxBlock, double maxRate)
{
    return std::make_unique<LinSRCHelper>(maxBlock, maxRate);
}

std::unique_ptr<ISRCImpl> createAlternateResampler(int maxBlock, double maxRate)
{
    return std::make_unique<LinSRCHelper>(maxBlock, maxRate);
}
} // namespace vexolin::audioengine
