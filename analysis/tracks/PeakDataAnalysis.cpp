/*
 * Reduces the decoded audio to one byte per group of samples and writes the bytes out as the
 * track's peak file. prepare sizes the array from the announced length, processBlock fills it
 * front to back through nextPeak, and postProcess writes it, so they must run in that order.
 */
#include "analysis/tracks/PeakDataAnalysis.h"

#include "analysis/store/PeakFileFormat.h"
#include "analysis/store/PeakFileWriter.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "musicdb/discid/DiscIdDictionary.h"

#include <algorithm>
#include <exception>

namespace trackanalysis
{
PeakDataAnalysis::PeakDataAnalysis(std::int64_t key) : trackKey(key) {}

bool PeakDataAnalysis::prepare(std::int64_t lengthInSamples, int /*sampleRate*/)
{
    // Zero-filled, so groups that are never delivered stay silent; a last partial group gets no
    // entry.
    peaks.assign(static_cast<std::uint32_t>(lengthInSamples / peakfile::samplesPerPeak), 0);
    nextPeak = 0;
    return true;
}

bool PeakDataAnalysis::isAlreadyDone(const tl::TrackMd& record)
{
    return juce::File(getCacheFilePath(peakCacheFolder, record.location, 0)).existsAsFile();
}

bool PeakDataAnalysis::processBlock(const juce::AudioBuffer<float>& block)
{
    const int groups = block.getNumSamples() / peakfile::samplesPerPeak;
    for (int group = 0; group < groups && nextPeak < peaks.size(); ++group)
    {
        const float magnitude = block.getMagnitude(group * peakfile::samplesPerPeak, peakfile::samplesPerPeak);
        // The clamp keeps the product within a byte: 0.5 gives 127, as the cast truncates, and 1.0
        // or more gives 255.
        peaks[nextPeak++] = static_cast<std::uint8_t>(std::clamp(magnitude, 0.0f, 1.0f) * 255.0f);
    }
    return true;
}

bool PeakDataAnalysis::postProcess(const quellor::StreamFormat& /*format*/, TrackAnalysedData& /*result*/,
                                   tl::TrackMd& record, std::uint64_t& /*columnMask*/)
{
    if (!DiscIdDictionary::getInstance().isConnected(record.discid))
        throw std::exception();
    return writePeakFile(trackKey, record.location, peaks);
}
} // namespace trackanalysis
