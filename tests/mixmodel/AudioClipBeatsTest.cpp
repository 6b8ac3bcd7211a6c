/*
 * Feeds analysis text to a clip and checks the beat list it builds, then the index and tempo
 * lookups that read that list. The fixture loads beats at 1000, 2000 and 3000 before each test, so
 * a refused load, which keeps them, can be told from one that empties the list. Expectations
 * compare whole lists as position and bpm pairs.
 */
#include "tests/mixmodel/support/AnalysisText.h"
#include "tests/mixmodel/support/ClipForms.h"

#include <gtest/gtest.h>

namespace
{
// The element named other sits between two beats to show that it is skipped: 2500 must not turn up
// in the list.
const std::string threeBeats = R"(<beats><beat pos="1000" bpm="120"/><beat pos="2000" bpm="125.5"/>)"
                               R"(<other pos="2500" bpm="1"/><beat pos="3000" bpm="130"/></beats>)";

std::vector<std::pair<int, float>> beatsOf(const AudioClip& clip)
{
    std::vector<std::pair<int, float>> beats;
    for (const auto& beat : clip.getBeatList())
        beats.emplace_back(beat.position, beat.bpm);
    return beats;
}
} // namespace

class AudioClipBeats : public ::testing::Test
{
protected:
    AudioClipBeats()
    {
        makeTestThreadTheMessageThread();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(clip.setTrackAnalysedData(analysisTextWithBeats(threeBeats)));
    }

    AudioClip clip;
};

TEST_F(AudioClipBeats, AnalysisBeatDataLoadsOnAClipWithoutItsChain)
{
    EXPECT_EQ(beatsOf(clip), (std::vector<std::pair<int, float>>{{1000, 120.0f}, {2000, 125.5f}, {3000, 130.0f}}));
    EXPECT_EQ(clip.getNormalizeFactor(), 0.5f);
    EXPECT_TRUE(clip.isAnalysisLoaded());
}

TEST_F(AudioClipBeats, BeatDataWithoutAnXmlRootReturnsFalseAndKeepsTheBeats)
{
    const auto before = beatsOf(clip);
    EXPECT_FALSE(clip.setTrackAnalysedData(analysisTextWithBeats("no document here")));
    EXPECT_EQ(beatsOf(clip), before);
}

// Damaged beat data of a ".str": each is refused with false, the beats kept, nothing thrown.
TEST_F(AudioClipBeats, DamagedBeatDataIsRefusedAndKeepsTheBeats)
{
    // An encoded block is a size, a dot and the packed bytes. body keeps the dot and the bytes, so
    // the loop can put a wrong size in front of good data.
    const std::string valid = blockTextTool({"zlib", "<beats/>"});
    const std::string body = valid.substr(valid.find('.'));
    juce::MemoryOutputStream nested;
    {
        // The compressor writes its last bytes when it is destroyed, so this scope must end before
        // nested is read.
        juce::GZIPCompressorOutputStream zlib(nested, 9);
        // Well formed and correctly packed, so what gets it refused is its depth of 50000 open
        // elements.
        zlib << "<beats>" << juce::String::repeatedString("<beat>", 50000) << juce::String::repeatedString("</beat>", 50000)
             << "</beats>";
    }
    const auto before = beatsOf(clip);
    for (const std::string& damaged : {"-5" + body, "4294967295" + body, std::string("12.bad text"),
                                       nested.getMemoryBlock().toBase64Encoding().toStdString()})
    {
        // Starts as true so that a throw, which skips the assignment, fails the next check as
        // well.
        bool loaded = true;
        EXPECT_NO_THROW(loaded = clip.setTrackAnalysedData(analysisTextWithBeatData(damaged))) << damaged.substr(0, 40);
        EXPECT_FALSE(loaded) << damaged.substr(0, 40);
        EXPECT_EQ(beatsOf(clip), before);
    }
}

// Positions are 32-bit unsigned in the text; the engine's are signed.
TEST_F(AudioClipBeats, BeatsBeyondTheEnginePositionsOrOutOfOrderArePassedOver)
{
    // 2147483648 is one more than a signed 32-bit position can hold, and 2000 comes after 3000.
    // Such beats are dropped one by one and the load still succeeds.
    ASSERT_TRUE(clip.setTrackAnalysedData(analysisTextWithBeats(
        R"(<beats><beat pos="1000" bpm="120"/><beat pos="2147483648" bpm="90"/><beat pos="4294967295" bpm="90"/>)"
        R"(<beat pos="-5" bpm="90"/><beat pos="3000" bpm="130"/><beat pos="2000" bpm="90"/></beats>)")));
    EXPECT_EQ(beatsOf(clip), (std::vector<std::pair<int, float>>{{1000, 120.0f}, {3000, 130.0f}}));
    // The dropped beats all have 90 bpm, so a tempo below 120 would show that one had got in.
    for (const double position : {0.0, 1500.0, 2999.0, 3000.0, 2147483647.0, 4294967295.0})
    {
        const float tempo = clip.getTempoAt(position);
        EXPECT_TRUE(tempo >= 120.0f && tempo <= 130.0f) << position << " " << tempo;
    }
}

TEST_F(AudioClipBeats, EmptyAnalysisTextEmptiesTheBeatList)
{
    EXPECT_TRUE(clip.setTrackAnalysedData(""));
    EXPECT_TRUE(clip.getBeatList().empty());
}

TEST_F(AudioClipBeats, BeatIndexAtGivesTheBeatOnItOrTheNextBeat)
{
    const struct
    {
        double position;
        // Past a beat the next one counts, so 1500 gives 1. From the last beat on, itself
        // included, the index is -1 though the call returns true.
        int index;
    } cases[] = {{0, 0}, {999.9, 0}, {1000, 0}, {1500, 1}, {2000, 1}, {2999, 2}, {3000, -1}, {5000, -1}};
    for (const auto& c : cases)
    {
        int index = 99;
        EXPECT_TRUE(clip.beatIndexAt(c.position, &index));
        EXPECT_EQ(index, c.index) << c.position;
    }
    // Without a position map the track plays from the offset on.
    clip.setOffset(500);
    int index = 99;
    clip.beatIndexAt(1000.0, &index);
    // Position 1000 now stands for 1500 in the track, so the answer moves from beat 0 to beat 1.
    EXPECT_EQ(index, 1);
}

TEST_F(AudioClipBeats, TempoIsBpmBeforeTheFirstBeatBlendedBetweenBeatsAndTheLastAfterTheLast)
{
    clip.setBpm(100.0f);
    const struct
    {
        double position;
        // 1500.7 gives 122.75, the exact middle of 120 and 125.5, because the fraction of the
        // position is dropped before blending.
        float tempo;
    } cases[] = {{0, 100.0f}, {999.9, 100.0f}, {1000, 120.0f}, {1500.7, 122.75f}, {2000, 125.5f}, {3000, 130.0f},
                 {9000, 130.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(clip.getTempoAt(c.position), c.tempo) << c.position;

    AudioClip plain;
    plain.setBpm(97.0f);
    EXPECT_EQ(plain.getTempoAt(1234.0), 97.0f);
}
