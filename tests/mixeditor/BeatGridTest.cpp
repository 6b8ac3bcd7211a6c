// The arithmetic of beat lines and beat lists, over plain lists: the spacing at a zoom, the lines
// a beat list gives, and the thinning of beats too close together.
#include "mixeditor/blocks/BeatGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace beat_grid
{
// Checks how grid lines are spaced, placed and thinned, on lists small enough to work out by hand.
// A zoom and a tempo give a spacing, made of subdivisions within a beat and a step over beats, and
// a spacing with a beat list gives the lines. Thinning stands apart from both, as it changes a
// beat list in place.
constexpr double rate = 44100.0;
constexpr double beat = 22050.0; // 120 BPM

TEST(BeatGrid, TheSpacingIsThePowerOfTwoOfABeatThatIsAtLeastEightPixelsWide)
{
    struct Case
    {
        const char* name;
        double pixelsPerBeat;
        double tempo;
        int subdivisions, step;
    };
    const Case cases[] = {
        {"beats 20 px apart: half beats, 10 px", 20, 120, 2, 1},
        {"beats 16 px apart: half beats, exactly 8 px", 16, 120, 2, 1},
        {"beats 100 px apart: eighths, 12.5 px", 100, 120, 8, 1},
        {"beats 8 px apart: every beat", 8, 120, 1, 1},
        {"beats 5 px apart: every second beat", 5, 120, 1, 2},
        {"beats an eighth of a pixel apart: every 64th beat", 0.125, 120, 1, 64},
        {"beats far closer: still every 64th beat", 0.001, 120, 1, 64},
        {"beats a thousand pixels apart: still 64 lines a beat", 1000, 120, 64, 1},
        {"no tempo: 64 lines a beat", 20, 0, 64, 1},
    };
    for (const Case& c : cases)
    {
        // The zoom goes in as the frames that the minimum line width covers. At 20 pixels a beat
        // and 8 pixels a line that is 8 * 22050 / 20 = 8820 frames: half a beat (11025) is wide
        // enough, a quarter (5512.5) is not.
        const double eightPixels = beatgrid::minimumLinePixels * beat / c.pixelsPerBeat;
        const beatgrid::Spacing spacing = beatgrid::spacingFor(eightPixels, beatgrid::beatLength(rate, c.tempo));
        EXPECT_EQ(spacing.subdivisions, c.subdivisions) << c.name;
        EXPECT_EQ(spacing.step, c.step) << c.name;
    }
}

TEST(BeatGrid, LinesCountPointsOverTheWholeListAndTheLastBeatOnlyClosesTheLastInterval)
{
    // Uneven beats: the subdivisions follow each interval.
    const std::vector<BeatEntry> beats{{0, 120}, {100, 120}, {300, 120}, {400, 120}};
    struct Case
    {
        beatgrid::Spacing spacing;
        GridLines lines;
    };
    // The beat at 400 gets no line in any case. A step of 2 takes the beats at 0 and 300, passing
    // over 100.
    const Case cases[] = {
        {{2, 1}, {{0, true}, {50, false}, {100, true}, {200, false}, {300, true}, {350, false}}},
        {{1, 1}, {{0, true}, {100, true}, {300, true}}},
        {{1, 2}, {{0, true}, {300, true}}},
        {{1, 64}, {{0, true}}},
    };
    for (const Case& c : cases)
    {
        const GridLines lines = beatgrid::linesFromBeats(beats, c.spacing);
        // The loop below indexes both lists with one counter, so a difference in length has to
        // stop the test here.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.spacing.subdivisions << "/" << c.spacing.step;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(lines[i].position, c.lines[i].position) << i;
            EXPECT_EQ(lines[i].isBeat, c.lines[i].isBeat) << i;
        }
    }
    EXPECT_TRUE(beatgrid::linesFromBeats({{0, 120}}, {1, 1}).empty()) << "one beat closes nothing";
}

TEST(BeatGrid, ThinningSortsAndKeepsOnlyBeatsHalfABeatOfTheFirstTempoAfterTheLastOneKept)
{
    // Half a beat at the first beat's 120 BPM is 11025 frames, whatever the later tempos say.
    std::vector<BeatEntry> beats{{22050, 60}, {0, 120}, {33074, 60}, {33075, 90}, {40000, 90}, {33075, 100}};
    // The tempo that counts is that of the earliest beat after sorting, not of the first entry
    // passed in. From 22050, the beat at 33074 is 11024 frames away and goes, while 33075 is
    // exactly 11025 away and stays; 40000 is then too close.
    beatgrid::sortAndThin(beats, rate);
    ASSERT_EQ(beats.size(), 3u);
    EXPECT_DOUBLE_EQ(beats[0].position, 0);
    EXPECT_DOUBLE_EQ(beats[1].position, 22050);
    EXPECT_DOUBLE_EQ(beats[2].position, 33075);
    EXPECT_DOUBLE_EQ(beats[2].tempo, 90) << "the first of two equal positions stays";

    std::vector<BeatEntry> none;
    beatgrid::sortAndThin(none, rate);
    EXPECT_TRUE(none.empty());
}
} // namespace beat_grid
