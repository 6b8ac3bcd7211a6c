#pragma once

#include "analysis/store/TrackAnalysedData.h"
#include "musicdb/records/TrackMd.h"
#include "plugins/common/StreamFormat.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <set>

namespace trackanalysis
{
// One thing learned from a track's audio while the analyser decodes it once. The analyser calls,
// in order: prepare, isAlreadyDone, processBlock for every decoded chunk (two channels, at most
// 1024 samples), then postProcess; a false answer (true for isAlreadyDone) drops the analysis.
class ITrackAnalysis
{
public:
    virtual ~ITrackAnalysis() = default;
    // sampleRate is the reader's rate truncated to an integer.
    virtual bool prepare(std::int64_t lengthInSamples, int sampleRate) = 0;
    virtual bool isAlreadyDone(const tl::TrackMd& record) = 0;
    virtual bool processBlock(const juce::AudioBuffer<float>& block) = 0;
    // Writes into the record's private copy and adds the bit of every tracks column it changed to
    // columnMask; values for the analysis-result file go into result.
    virtual bool postProcess(const quellor::StreamFormat& format, TrackAnalysedData& result, tl::TrackMd& record,
                             std::uint64_t& columnMask) = 0;
};

using TrackAnalysisSet = std::set<std::shared_ptr<ITrackAnalysis>>;

// True when the record carries any analysis flag (values 1, 2, 4 or 8 of track_flags).
bool hasAnalysisFlags(const tl::TrackMd& record);
} // namespace trackanalysis
