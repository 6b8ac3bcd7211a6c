// The stored beat grid on generated dance and beat music: on the kicks of four-on-the-floor
// tracks whose offbeats carry a loud open hat, bass and stab, and where it was before on hip-hop,
// downtempo and a track without kick. `aubio beat` on the same file is printed beside each row.
#include "tests/analysis/AubioJudge.h"
#include "tests/analysis/GeneratedAudio.h"
#include "tests/analysis/TempoAccuracy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace
{
using generated::Style;

struct StyleCase
{
    const char* name;
    Style style;
    double bpm;
    // The F-measure the grid must reach: 0.9 on four-on-the-floor, and on the other styles the
    // figure it had before the kicks took part in the choice of the beat (1.0 each, less a margin).
    double leastF;
};

void PrintTo(const StyleCase& styleCase, std::ostream* out)
{
    *out << styleCase.name;
}

class BeatGridStyle : public ::testing::TestWithParam<StyleCase>
{
};

std::string caseName(const ::testing::TestParamInfo<StyleCase>& info)
{
    return info.param.name;
}

constexpr double trackSeconds = 60.0;
} // namespace

TEST_P(BeatGridStyle, StoredGridReachesItsFMeasure)
{
    const StyleCase& styleCase = GetParam();
    const generated::StyledTrack track = generated::styledTrack(styleCase.style, styleCase.bpm, trackSeconds);
    const auto wav = writeWavFile(track.audio, std::getenv("HOME"), styleCase.name);

    const auto result = tempoaccuracy::analyseTempo(wav.string(), generated::sampleRate);
    const double f = tempoaccuracy::beatFMeasure(result.beats, track.beats);
    const double aubioF = tempoaccuracy::beatFMeasure(aubioTimes("beat", wav), track.beats);
    std::printf("%-20s true %6.1f  bpm %7.2f  F %.3f  aubio beat F %.3f\n", styleCase.name, styleCase.bpm, result.bpm,
                f, aubioF);
    EXPECT_TRUE(tempoaccuracy::meetsAcc1(result.bpm, styleCase.bpm)) << result.bpm;
    EXPECT_GE(f, styleCase.leastF);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStyle, BeatGridStyle,
    ::testing::Values(StyleCase{"fourOnTheFloor118", Style::fourOnTheFloor, 118.0, 0.9},
                      StyleCase{"fourOnTheFloor124", Style::fourOnTheFloor, 124.0, 0.9},
                      StyleCase{"fourOnTheFloor128", Style::fourOnTheFloor, 128.0, 0.9},
                      StyleCase{"fourOnTheFloor135", Style::fourOnTheFloor, 135.0, 0.9},
                      StyleCase{"fourOnTheFloor142", Style::fourOnTheFloor, 142.0, 0.9},
                      StyleCase{"straightHipHop90", Style::straightHipHop, 90.0, 0.99},
                      StyleCase{"swungHipHop94", Style::swungHipHop, 94.0, 0.99},
                      StyleCase{"downtempo100", Style::downtempo, 100.0, 0.99},
                      StyleCase{"withoutKick112", Style::withoutKick, 112.0, 0.99}),
    caseName);
