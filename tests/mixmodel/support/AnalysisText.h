#pragma once

#include "analysis/store/TrackAnalysedData.h"
#include "tests/mixmodel/support/BlockTextTool.h"

#include <gtest/gtest.h>

#include <string>

// An analysis text with the given beat data as it stands.
inline juce::String analysisTextWithBeatData(const std::string& beatLocations, float normalizeFactor = 0.5f)
{
    TrackAnalysedData analysis;
    analysis.setNormalizeFactor(normalizeFactor);
    analysis.setRealBeatLocations(beatLocations);
    juce::String text;
    EXPECT_TRUE(analysis.saveToXml(text).isEmpty());
    return text;
}

// An analysis text whose beat data is the memory-block base-64 text of the zlib stream of the XML,
// made by Python's zlib.
inline juce::String analysisTextWithBeats(const std::string& beatXml, float normalizeFactor = 0.5f)
{
    return analysisTextWithBeatData(blockTextTool({"zlib", beatXml}), normalizeFactor);
}
