#include "analysis/tracks/PeakLevelAnalysis.h"

#include <algorithm>

namespace trackanalysis
{
bool PeakLevelAnalysis::prepare(std::int64_t /*lengthInSamples*/, int /*sampleRate*/)
{
    return true;
}

bool PeakLevelAnalysis::isAlreadyDone(const tl::TrackMd& record)
{
    return hasAnalysisFlags(record);
}

bool PeakLevelAnalysis::processBlock(const juce::AudioBuffer<float>& block)
{
    loudest = std::max(loudest, block.getMagnitude(0, block.getNumSamples()));
    return true;
}

// A silent track gets the largest gain through the guard against dividing by zero.
bool PeakLevelAnalysis::postProcess(const quellor::StreamFormat& /*format*/, TrackAnalysedData& result,
                                    tl::TrackMd& /*record*/, std::uint64_t& /*columnMask*/)
{
    const float gain = 1.0f / (loudest + 1e-10f);
    result.setNormalizeFactor(std::clamp(gain, 1.0f, 10.0f));
    return true;
}
} // namespace trackanalysis
