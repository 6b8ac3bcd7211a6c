#include "tests/analysis/TempoAccuracy.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

using namespace tempoaccuracy;

namespace
{
class TempoAccuracy : public ::testing::TestWithParam<TempoCase>
{
};

std::string testName(const ::testing::TestParamInfo<TempoCase>& info)
{
    std::string name = info.param.name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}
} // namespace

// The octave rules of the kit move the outer tempos: 70 may come out near 140 and 174 near 87,
// which Acc2 allows; every row is printed for the record. One test per track, so that ctest runs
// the tracks side by side.
TEST_P(TempoAccuracy, MeetsAcc2AndInTheMiddleTemposAcc1AndBeatFMeasure)
{
    const TempoCase& tempoCase = GetParam();
    const auto result = analyseTempo(tempoCase.makeWav(), tempoCase.rate);
    const double f = beatFMeasure(result.beats, tempoCase.trueBeats());
    std::printf("%-16s true %6.1f  bpm %7.2f  Acc1 %d  Acc2 %d  F %.3f\n", tempoCase.name().c_str(), tempoCase.bpm,
                result.bpm, meetsAcc1(result.bpm, tempoCase.bpm), meetsAcc2(result.bpm, tempoCase.bpm), f);
    EXPECT_TRUE(meetsAcc2(result.bpm, tempoCase.bpm)) << result.bpm;
    if (tempoCase.bpm > 80 && tempoCase.bpm < 150)
    {
        EXPECT_TRUE(meetsAcc1(result.bpm, tempoCase.bpm)) << result.bpm;
        EXPECT_GE(f, 0.9);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TempoAccuracy, ::testing::ValuesIn(accuracySet()), testName);
