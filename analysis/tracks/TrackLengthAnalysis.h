#pragma once

#include "analysis/tracks/ITrackAnalysis.h"

namespace trackanalysis
{
// Play time, sample rate and bit rate of a track without analysis flags.
class TrackLengthAnalysis : public ITrackAnalysis
{
public:
    bool prepare(std::int64_t lengthInSamples, int sampleRate) override;
    bool isAlreadyDone(const tl::TrackMd& record) override;
    bool processBlock(const juce::AudioBuffer<float>& block) override;
    // play_time_secs is the seconds seen rounded half to even; bit_rate is in kbit/s.
    bool postProcess(const quellor::StreamFormat& format, TrackAnalysedData& result, tl::TrackMd& record,
                     std::uint64_t& columnMask) override;

private:
    std::int64_t preparedLength = 0;
    int preparedSampleRate = 0;
    std::uint32_t samplesSeen = 0;
};
} // namespace trackanalysis
