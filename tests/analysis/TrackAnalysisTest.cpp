/*
 * Runs the per-track analyses on WAV files generated for each test and checks their output against
 * fixed numbers or against what sox, soxi and python3 work out from the same audio. Many tests
 * pass a file through analyse and read back the record, the result and the column mask. Others
 * call prepare, processBlock and postProcess themselves, in that order, when they need exact
 * control of the samples or want to leave a step out. The peak tests finally read the peak file
 * written by postProcess, decompressing it outside the program.
 */
#include "analysis/store/PeakFileFormat.h"
#include "analysis/tracks/BpmAnalysis.h"
#include "analysis/tracks/PeakDataAnalysis.h"
#include "analysis/tracks/PeakLevelAnalysis.h"
#include "analysis/tracks/TrackAnalysisItems.h"
#include "analysis/tracks/TrackLengthAnalysis.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/analysis/AnalysisFeed.h"
#include "tests/analysis/PeakFixtures.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace analysisfeed;
using namespace peakfixtures;
using namespace trackanalysis;

namespace
{
// A square wave stays at its extremes, so the file's peak is the vol factor itself and the tests
// can derive expected values from the level. The "s" after the count makes sox take it as samples,
// not seconds. If sox fails, the expectation is recorded but the path is still returned.
std::string makeWavAtLevel(const std::string& name, int samples, double level)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("audio");
    folder.createDirectory();
    const auto path = folder.getChildFile(name).getFullPathName().toStdString();
    EXPECT_TRUE(runToolQuietly("sox", {"-r", "44100", "-c", "2", "-n", "-b", "16", path, "synth",
                                       std::to_string(samples) + "s", "square", "441", "vol", std::to_string(level)}));
    return path;
}
} // namespace

TEST(TrackLengthAnalysis, PlayTimeRoundsHalvesToEvenLikeSoxiCounts)
{
    // At 44100 Hz the lengths are 3.0, 1.5 and 2.5 seconds. The last two are the halves: 1.5 goes
    // up to 2 and 2.5 goes down to 2, so neither truncation nor rounding halves up passes all
    // three cases.
    for (const auto& [samples, seconds] : {std::pair{132300, 3}, {66150, 2}, {110250, 2}})
    {
        const auto path = makeWav("length" + std::to_string(samples) + ".wav", samples);
        TrackLengthAnalysis analysis;
        const auto outcome = analyse(analysis, path);
        EXPECT_EQ(outcome.record.play_time_secs, seconds) << samples;
        const double soxiSamples = std::stod(runTool("soxi", {"-s", path}));
        const double soxiRate = std::stod(runTool("soxi", {"-r", path}));
        // nearbyint follows the current rounding mode, which by default sends halves to the even
        // neighbour; std::round would give 3 for 2.5.
        EXPECT_EQ(outcome.record.play_time_secs, static_cast<int>(std::nearbyint(soxiSamples / soxiRate)));
        EXPECT_EQ(outcome.record.sample_rate, 44100);
        // Compared for equality, so a bit for a further column fails just like a missing one.
        EXPECT_EQ(outcome.columnMask, trackColumnBit(TrackColumn::play_time_secs) |
                                          trackColumnBit(TrackColumn::sample_rate) |
                                          trackColumnBit(TrackColumn::bit_rate));
    }
}

TEST(TrackLengthAnalysis, BitRateIsStoredInKilobits)
{
    TrackLengthAnalysis analysis;
    quellor::StreamFormat format{};
    format.sampleRate = 44100.0f;
    format.bitRate = 320000.0f;
    TrackAnalysedData result;
    tl::TrackMd record;
    std::uint64_t mask = 0;
    // Called without prepare or any block: the bit rate has to come from the stream format alone,
    // 320000 bits becoming 320.
    analysis.postProcess(format, result, record, mask);
    EXPECT_EQ(record.bit_rate, 320);
}

TEST(PeakLevelAnalysis, NormalisationBringsTheLoudestSampleToFullScaleWithinOneToTen)
{
    // The factor is 1 / level, so 0.25 gives 4. Silence has no finite factor and must end at the
    // upper limit of 10.
    for (const auto& [level, factor] : {std::pair{0.5, 2.0f}, {1.0, 1.0f}, {0.0, 10.0f}, {0.25, 4.0f}})
    {
        const auto path = makeWavAtLevel("level" + std::to_string(level) + ".wav", 4410, level);
        PeakLevelAnalysis analysis;
        const auto outcome = analyse(analysis, path);
        EXPECT_NEAR(outcome.result.getNormalizeFactor(), factor, 1e-3f) << level;
        // Holds for the factor 1.0 too: the result counts as modified even when the level needs no
        // change.
        EXPECT_TRUE(outcome.result.isModified());
    }
}

// sox's stat effect reports the gain to full scale with three decimals.
TEST(PeakLevelAnalysis, NormalisationFactorMatchesSoxStatVolumeAdjustment)
{
    for (const double level : {0.1, 0.23, 0.37, 0.5, 0.71, 0.93, 1.0})
    {
        const auto path = makeWavAtLevel("stat" + std::to_string(level) + ".wav", 4410, level);
        PeakLevelAnalysis analysis;
        const auto outcome = analyse(analysis, path);
        const std::string report = runToolForReport("sox", {path, "-n", "stat"});
        // The tolerance is half a step of the third decimal, the most that sox's rounding can add.
        EXPECT_NEAR(outcome.result.getNormalizeFactor(), soxStatValue(report, "Volume adjustment"), 0.0005)
            << level << report;
    }
}

// With no analysis-result file yet, the tempo analysis still runs too.
TEST(TrackAnalysisItems, FlaggedTrackSkipsLengthAndLevelButStillGetsItsMissingPeakFile)
{
    TrackAnalysisSet set;
    tl::TrackMd record;
    // This value makes the length and level analyses report themselves done; the set still holds
    // all four items, and isAlreadyDone picks out those that run.
    record.track_flags = 2;
    record.location = makeWav("flagged.wav", 1280);
    createTrackAnalysisItems(set, 2901, record);
    ASSERT_EQ(set.size(), 4u);
    int running = 0;
    for (const auto& analysis : set)
        if (!analysis->isAlreadyDone(record))
        {
            ++running;
            EXPECT_TRUE(dynamic_cast<PeakDataAnalysis*>(analysis.get()) != nullptr ||
                        dynamic_cast<BpmAnalysis*>(analysis.get()) != nullptr);
        }
    EXPECT_EQ(running, 2);
}

TEST(PeakDataAnalysis, UsesOnlyWholeGroupsOfABlock)
{
    PeakDataAnalysis analysis(2902);
    tl::TrackMd record;
    record.location = makeWav("groups.wav", 2048);
    // 2048 samples make 16 groups of 128, and the peak file holds one byte for each.
    ASSERT_TRUE(analysis.prepare(2048, 44100));
    // The only block is 1000 samples long: seven whole groups take 896 and the other 104 must not
    // produce a peak.
    juce::AudioBuffer<float> block(2, 1000);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill(block.getWritePointer(channel), 0.5f, 1000);
    ASSERT_TRUE(analysis.processBlock(block));
    TrackAnalysedData result;
    std::uint64_t mask = 0;
    ASSERT_TRUE(analysis.postProcess({}, result, record, mask));
    // The first eight decompressed bytes are not peaks, so they are cut off before the comparison.
    const auto peaks = runTool("python3", {"-c",
                                           "import sys, zlib; print(list(zlib.decompress(open(sys.argv[1], "
                                           "'rb').read())[8:]))",
                                           peakFileOf(record.location.toStdString())});
    // 0.5 * 255 is 127.5, cut to 127, for the seven filled groups. The nine groups that got no
    // samples stay 0.
    EXPECT_EQ(peaks, "[127, 127, 127, 127, 127, 127, 127, 0, 0, 0, 0, 0, 0, 0, 0, 0]\n");
}

// python3 computes the peaks from sox's float decoding of the same file.
TEST(PeakDataAnalysis, PeakFileOfA16BitWavMatchesSoxFloatSamples)
{
    // The floats are interleaved stereo, so a group of 128 frames is 256 values and its peak is
    // the larger of both channels. The frame count is divided without remainder: 44100 frames give
    // 344 groups and the last 68 frames have no peak.
    constexpr const char* compare = R"(
import struct, subprocess, sys, zlib
raw = subprocess.run(['sox', sys.argv[1], '-t', 'f32', '-'], check=True, capture_output=True).stdout
samples = struct.unpack('<%df' % (len(raw) // 4), raw)
frames = len(samples) // 2
expected = [int(255 * min(1.0, max(abs(s) for s in samples[256 * g:256 * g + 256]))) for g in range(frames // 128)]
stored = list(zlib.decompress(open(sys.argv[2], 'rb').read())[8:])
print('same' if stored == expected else 'differ %s %s' % (stored[:8], expected[:8]))
)";
    const auto path = makeWavAtLevel("sweep.wav", 44100, 0.7);
    PeakDataAnalysis analysis(2903);
    analyse(analysis, path);
    EXPECT_EQ(runTool("python3", {"-c", compare, path, peakFileOf(path)}), "same\n");
}

TEST(PeakDataAnalysis, ThrowsWhenTheTrackVolumeIsGone)
{
    PeakDataAnalysis analysis(2904);
    tl::TrackMd record;
    record.location = makeWav("away.wav", 1280);
    // The audio file itself exists; only the volume named here is absent, so the exception can't
    // be put down to a missing file.
    record.discid = "/media/not-mounted";
    ASSERT_TRUE(analysis.prepare(1280, 44100));
    TrackAnalysedData result;
    std::uint64_t mask = 0;
    EXPECT_THROW(analysis.postProcess({}, result, record, mask), std::exception);
    // The exception has to come before anything is written, or a peak file would be left behind
    // for a track whose volume is away.
    EXPECT_FALSE(std::filesystem::exists(peakFileOf(record.location.toStdString())));
}
