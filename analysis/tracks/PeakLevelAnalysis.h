#pragma once

#include "analysis/tracks/ITrackAnalysis.h"

namespace trackanalysis
{
// The normalisation factor: the gain bringing the loudest sample to full scale, within [1, 10].
class PeakLevelAnalysis : public ITrackAnalysis
{
public:
    bool prepare(std::int64_t lengthInSamples, int sampleRate) override;
    bool isAlreadyDone(const tl::TrackMd& record) override;
    bool processBlock(const juce::AudioBuffer<float>& block) override;
    bool postProcess(const quellor::StreamFormat& format, TrackAnalysedData& result, tl::TrackMd& record,
                     std::uint64_t& columnMask) override;

private:
    float loudest = 0.0f;
};
} // namespace trackanalysis
