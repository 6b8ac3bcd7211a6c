// Mutants of analysis-result files: each loads or is refused leaving the defaults, and none crashes,
// hangs or draws a sanitizer report.
#include "analysis/store/TrackAnalysedData.h"
#include "tests/support/TextMutator.h"

#include <gtest/gtest.h>

TEST(AnalysisResultsFuzz, MutatedFilesLoadOrLeaveTheDefaults)
{
    TrackAnalysedData stored;
    stored.setNormalizeFactor(1.75f);
    stored.setBeatStartOffset(440320);
    stored.setRealBeatLocations("16.eJxjYGBgYGRkZGBgZGBkZGRkYGRkYGRkYGQEAAPUAIE=");
    juce::String saved;
    ASSERT_EQ(stored.saveToXml(saved), "");
    const std::string text = saved.toStdString();

    // Read as the analyser reads a result file: bytes that are no UTF-8 become text on the way.
    const juce::File file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("fuzz.str");
    TextMutator mutator(2185);
    int refused = 0;
    for (int round = 0; round < 3000; ++round)
    {
        const std::string mutant = mutator.mutant(text);
        ASSERT_TRUE(file.replaceWithData(mutant.data(), mutant.size()));
        TrackAnalysedData loaded;
        if (loaded.loadFromXml(file.loadFileAsString()))
            continue;
        ++refused;
        EXPECT_EQ(loaded.getNormalizeFactor(), 1.0f);
        EXPECT_EQ(loaded.getBeatStartOffset(), 0);
        EXPECT_EQ(loaded.getRealBeatLocations(), "");
    }
    EXPECT_GT(refused, 1000);
    EXPECT_LT(refused, 3000);
}
