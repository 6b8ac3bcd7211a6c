// Mutants of analysis-result texts: each loads or is refused leaving the defaults, and none crashes,
// hangs or draws a sanitizer report.
#include "analysis/store/TrackAnalysedData.h"
#include "tests/support/TextMutator.h"

#include <gtest/gtest.h>

TEST(AnalysisResultsFuzz, MutatedTextsLoadOrLeaveTheDefaults)
{
    TrackAnalysedData stored;
    stored.setNormalizeFactor(1.75f);
    stored.setBeatStartOffset(440320);
    stored.setRealBeatLocations("16.eJxjYGBgYGRkZGBgZGBkZGRkYGRkYGRkYGQEAAPUAIE=");
    juce::String saved;
    ASSERT_EQ(stored.saveToXml(saved), "");
    const std::string text = saved.toStdString();

    TextMutator mutator(2185);
    int refused = 0;
    for (int round = 0; round < 3000; ++round)
    {
        TrackAnalysedData loaded;
        if (loaded.loadFromXml(juce::String::fromUTF8(mutator.mutant(text).c_str())))
            continue;
        ++refused;
        EXPECT_EQ(loaded.getNormalizeFactor(), 1.0f);
        EXPECT_EQ(loaded.getBeatStartOffset(), 0);
        EXPECT_EQ(loaded.getRealBeatLocations(), "");
    }
    EXPECT_GT(refused, 1000);
    EXPECT_LT(refused, 3000);
}
