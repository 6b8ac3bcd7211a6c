/*
 * Measures a track's play time by counting the samples actually decoded, and takes its sample and
 * bit rate from the stream format. The count grows in processBlock and becomes seconds only in
 * postProcess. The flag test here also serves the peak level analysis.
 */
#include "analysis/tracks/TrackLengthAnalysis.h"

#include "musicdb/records/TrackColumns.h"

#include <cmath>

namespace trackanalysis
{
bool hasAnalysisFlags(const tl::TrackMd& record)
{
    // Covers bits 1, 2, 4 and 8, so a record with only the user-edit bit 16 still counts as not
    // analysed.
    constexpr int analysisFlags = 15;
    return (record.track_flags & analysisFlags) != 0;
}

bool TrackLengthAnalysis::prepare(std::int64_t lengthInSamples, int sampleRate)
{
    preparedLength = lengthInSamples;
    preparedSampleRate = sampleRate;
    return true;
}

bool TrackLengthAnalysis::isAlreadyDone(const tl::TrackMd& record)
{
    return hasAnalysisFlags(record);
}

bool TrackLengthAnalysis::processBlock(const juce::AudioBuffer<float>& block)
{
    samplesSeen += static_cast<std::uint32_t>(block.getNumSamples());
    return true;
}

bool TrackLengthAnalysis::postProcess(const quellor::StreamFormat& format, TrackAnalysedData& /*result*/,
                                      tl::TrackMd& record, std::uint64_t& columnMask)
{
    // The default rounding mode rounds halves to even.
    record.play_time_secs = static_cast<int>(std::nearbyint(samplesSeen / static_cast<double>(format.sampleRate)));
    record.sample_rate = static_cast<int>(format.sampleRate);
    record.bit_rate = static_cast<int>(format.bitRate * 0.001);
    // Added to the mask, not assigned, so columns marked by other analyses stay marked.
    columnMask |= trackColumnBit(TrackColumn::play_time_secs) | trackColumnBit(TrackColumn::sample_rate) |
                  trackColumnBit(TrackColumn::bit_rate);
    return true;
}
} // namespace trackanalysis
