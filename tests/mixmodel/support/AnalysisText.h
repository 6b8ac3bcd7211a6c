#pragma once

#include "analysis/store/TrackAnalysedData.h"
#include "tests/mixmodel/support/BlockTextTool.h"

#include <gtest/gtest.h>

#include <string>

// An analysis text whose beat data is the memory-block base-64 text of the zlib stream of the XML,
// made by Python's zlib.
inline juce::String analysisTextWithBeats(const std::string& beatXml, float normalizeFactor = 0.5f)
{
    TrackAnalysedData analysis;
    analysis.setNormalizeFactor(normalizeFactor);
    analysis.setRealBeatLocations(blockTextTool({"zlib", beatXml}));
    juce::String text;
    EXPECT_TRUE(analysis.saveToXml(text).isEmpty());
    return text;
}
