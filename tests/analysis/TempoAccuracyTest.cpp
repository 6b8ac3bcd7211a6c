#include "tests/analysis/TempoAccuracy.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tempoaccuracy;

// The octave rules of the kit move the outer tempos: 70 may come out near 140 and 174 near 87,
// which Acc2 allows; their rows are printed for the record.
TEST(TempoAccuracy, EveryTrackMeetsAcc2AndTheMiddleTemposMeetAcc1AndBeatFMeasure)
{
    for (const auto& tempoCase : accuracySet())
    {
        const auto result = analyseTempo(tempoCase.makeWav(), tempoCase.rate);
        const double f = beatFMeasure(result.beats, tempoCase.trueBeats());
        std::printf("%-16s true %6.1f  bpm %7.2f  Acc1 %d  Acc2 %d  F %.3f\n", tempoCase.name().c_str(), tempoCase.bpm,
                    result.bpm, meetsAcc1(result.bpm, tempoCase.bpm), meetsAcc2(result.bpm, tempoCase.bpm), f);
        EXPECT_TRUE(meetsAcc2(result.bpm, tempoCase.bpm)) << tempoCase.name() << " " << result.bpm;
        if (tempoCase.bpm > 80 && tempoCase.bpm < 150)
        {
            EXPECT_TRUE(meetsAcc1(result.bpm, tempoCase.bpm)) << tempoCase.name() << " " << result.bpm;
            EXPECT_GE(f, 0.9) << tempoCase.name();
        }
    }
}
