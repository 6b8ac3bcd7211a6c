#pragma once

#include "analysis/beatkit/CaufTAKT_If.h"
#include "analysis/tracks/ITrackAnalysis.h"

#include <functional>
#include <memory>

namespace trackanalysis
{
// The track's tempo and beat grid, from the first non-silent block on. Success sets the bpm column
// and track_flags 2; a failure after decoding sets track_flags 1. Either replaces the whole value
// but keeps the user-edit bit (16), so a later import does not overwrite the user's edits.
class BpmAnalysis : public ITrackAnalysis
{
public:
    // Makes a kit for a sample rate and channel count; empty when it cannot.
    using KitMaker = std::function<std::shared_ptr<CaufTAKT_If>(int sampleRate, int channels)>;

    BpmAnalysis();
    explicit BpmAnalysis(KitMaker makeKit);

    bool prepare(std::int64_t lengthInSamples, int sampleRate) override;
    bool isAlreadyDone(const tl::TrackMd& record) override;
    bool processBlock(const juce::AudioBuffer<float>& block) override;
    bool postProcess(const quellor::StreamFormat& format, TrackAnalysedData& result, tl::TrackMd& record,
                     std::uint64_t& columnMask) override;

private:
    bool isSilentLeadIn(const juce::AudioBuffer<float>& block) const;
    // The first failing step's log line, or empty once the beat grid is stored.
    juce::String trackBeats(const quellor::StreamFormat& format, TrackAnalysedData& result, float& bpm);
    std::unique_ptr<juce::XmlElement> beatGrid(int firstDownBeat, int marksPerBeat);

    KitMaker makeKit;
    std::shared_ptr<CaufTAKT_If> kit;
    bool errorSeen = false;
    int firstNonSilentPosition = -1;
    int samplesSeen = 0;
};
} // namespace trackanalysis
