#include "tests/analysis/AnalysisFeed.h"

#include "audioengine/plugin_host/AudioPluginManager.h"

#include <gtest/gtest.h>

namespace analysisfeed
{
Outcome analyse(trackanalysis::ITrackAnalysis& analysis, const std::string& path, tl::TrackMd record)
{
    constexpr int chunkSize = 1024;
    Outcome outcome;
    outcome.record = std::move(record);
    outcome.record.location = path;
    auto track = quellor::AudioPluginManager::getInstance().createReaderFor(
        juce::File(path).createInputStream().release(), false);
    EXPECT_NE(track.reader, nullptr) << path;
    if (track.reader == nullptr)
        return outcome;
    auto& reader = *track.reader;
    EXPECT_TRUE(analysis.prepare(reader.lengthInSamples, static_cast<int>(reader.sampleRate)));
    outcome.alreadyDone = analysis.isAlreadyDone(outcome.record);
    if (outcome.alreadyDone)
        return outcome;
    juce::AudioBuffer<float> block(2, chunkSize);
    for (juce::int64 at = 0; at < reader.lengthInSamples; at += chunkSize)
    {
        const int count = static_cast<int>(std::min<juce::int64>(chunkSize, reader.lengthInSamples - at));
        block.setSize(2, count, false, false, true);
        reader.read(&block, 0, count, at, true, true);
        EXPECT_TRUE(analysis.processBlock(block));
    }
    analysis.postProcess(reader.getStreamFormat(), outcome.result, outcome.record, outcome.columnMask);
    return outcome;
}
} // namespace analysisfeed
