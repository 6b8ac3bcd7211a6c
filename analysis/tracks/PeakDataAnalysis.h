#pragma once

#include "analysis/tracks/ITrackAnalysis.h"

#include <vector>

namespace trackanalysis
{
// The track's peak file, for the waveform views. It runs whenever the file is missing, whatever
// the record's flags, and hands the track's library id to the peak cache once the file is written.
class PeakDataAnalysis : public ITrackAnalysis
{
public:
    explicit PeakDataAnalysis(std::int64_t trackKey);

    bool prepare(std::int64_t lengthInSamples, int sampleRate) override;
    bool isAlreadyDone(const tl::TrackMd& record) override;
    // Whole groups of 128 samples only: a partial group at a block's end is not used.
    bool processBlock(const juce::AudioBuffer<float>& block) override;
    // Throws std::exception when the track's volume is not connected; false when the file cannot
    // be written.
    bool postProcess(const quellor::StreamFormat& format, TrackAnalysedData& result, tl::TrackMd& record,
                     std::uint64_t& columnMask) override;

private:
    const std::int64_t trackKey;
    std::vector<std::uint8_t> peaks;
    std::size_t nextPeak = 0;
};
} // namespace trackanalysis
