/*
 * Tests the peak file from both sides. Files from writePeakFile are unpacked by python3,
 * independently of PeakData, while files from writeRawPeakFile, which can break the rules of the
 * format, go through PeakData. The order is fixed: the WAV first, because the peak file's path
 * follows from the audio's path, then the peak file, then PeakData, which loads in its
 * constructor. A refused load deletes the file, so a test that tries several damages has to write
 * it again for each.
 */
#include "analysis/store/PeakData.h"
#include "analysis/store/PeakFileWriter.h"
#include "tests/analysis/PeakFixtures.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace peakfixtures;

namespace
{
// Inflates the file with python3's zlib and prints its first two bytes, then
// version, count and peak bytes as unpacked by struct.
constexpr const char* unpackPeakFile = R"(
import struct, sys, zlib
raw = open(sys.argv[1], 'rb').read()
data = zlib.decompress(raw)
version, count = struct.unpack('>ii', data[:8])
print(raw[:2].hex(), version, count, list(data[8:]))
)";

// Both writer tests can share this key, because peakFileOf finds the file from the audio path
// alone.
constexpr std::int64_t writerKey = 2801;
} // namespace

TEST(PeakFileWriter, WritesOneZlibStreamOfVersionCountAndPeaks)
{
    const auto audio = makeWav("written.wav", 1280);
    ASSERT_TRUE(writePeakFile(writerKey, audio, {0, 1, 127, 255}));
    // 789c is the zlib header for default compression, so a gzip wrapper or a bare deflate stream
    // would fail here. The audio has 1280 / 128 = 10 groups but only four peaks are given: the
    // writer stores the count it gets and leaves the comparison with the audio to the loader.
    EXPECT_EQ(runTool("python3", {"-c", unpackPeakFile, peakFileOf(audio)}), "789c 1 4 [0, 1, 127, 255]\n");
}

TEST(PeakFileWriter, ReplacesAnExistingPeakFileAndLeavesNoTemporaryFile)
{
    const auto audio = makeWav("rewritten.wav", 1280);
    ASSERT_TRUE(writePeakFile(writerKey, audio, {9}));
    ASSERT_TRUE(writePeakFile(writerKey, audio, {1, 2}));
    // The second write has a different count as well as different bytes, so neither a kept old
    // file nor an appended stream could print this.
    EXPECT_EQ(runTool("python3", {"-c", unpackPeakFile, peakFileOf(audio)}), "789c 1 2 [1, 2]\n");
    const auto folder = std::filesystem::path(peakFileOf(audio)).parent_path();
    // Looks at the whole folder, not just this track's file, so a leftover temporary file fails
    // whatever its name, unless it ends in .dat.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), ".dat") << entry.path();
}

TEST(PeakData, LoadsTheBytesOfAFileMatchingItsAudio)
{
    const auto audio = makeWav("matching.wav", 1280);
    writeRawPeakFile(peakFileOf(audio), 1, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    PeakData data(peakFileOf(audio), audio);
    ASSERT_TRUE(data.isLoaded());
    // Start 128 over 128 samples is exactly group 1, whose byte 10 comes back divided by 256.
    EXPECT_DOUBLE_EQ(data.getAveragePeak(128.0, 128), 10.0 / 256);
}

// One way to break the format. count goes into the header and bytesWritten sets how many peak
// bytes really follow, so a row can promise more than it holds.
struct InvalidPeakFile
{
    // Names both the WAV and the test case, so it must be unique and made of letters and digits,
    // as GoogleTest demands.
    const char* rule;
    int audioSamples;
    int version;
    int count;
    int bytesWritten;
};

class PeakDataDeletes : public testing::TestWithParam<InvalidPeakFile>
{
};

TEST_P(PeakDataDeletes, AnInvalidPeakFileOnLoad)
{
    const auto& c = GetParam();
    const auto audio = makeWav(std::string(c.rule) + ".wav", c.audioSamples);
    const auto peakFile = peakFileOf(audio);
    writeRawPeakFile(peakFile, c.version, c.count, std::vector<std::uint8_t>(c.bytesWritten, 100));
    PeakData data(peakFile, audio);
    EXPECT_FALSE(data.isLoaded());
    EXPECT_FALSE(std::filesystem::exists(peakFile));
    // An object that refused its file still answers, with silence, so callers may draw from it
    // without asking isLoaded first.
    EXPECT_EQ(data.getAveragePeak(0.0, 128), 0.0);
}

// Each row breaks one rule. 1280 samples need a count of 10, so 9 is refused although its nine
// bytes are all there. 127 samples make no whole group and are refused even with a matching count
// of 0. CutShort has the right count but only 5 of its 10 bytes.
INSTANTIATE_TEST_SUITE_P(Rules, PeakDataDeletes,
                         testing::Values(InvalidPeakFile{"OtherVersion", 1280, 2, 10, 10},
                                         InvalidPeakFile{"ShorterThanAGroup", 127, 1, 0, 0},
                                         InvalidPeakFile{"AudioLengthChanged", 1280, 1, 9, 9},
                                         InvalidPeakFile{"CutShort", 1280, 1, 10, 5}),
                         [](const auto& info) { return std::string(info.param.rule); });

// The stream's end is checked as well as its start: JUCE's decompressing stream stops reading once
// the count's bytes are out and never sees the checksum or what follows.
TEST(PeakData, DeletesAStreamWhoseChecksumFailsOrThatIsFollowedByBytes)
{
    const auto audio = makeWav("damaged.wav", 1280);
    const auto peakFile = peakFileOf(audio);
    // A zlib stream ends in a four-byte checksum. The cases flip a bit in its last byte, leave it
    // whole but add a byte behind it, and cut it off; the ten peaks themselves stay intact each
    // time.
    const struct
    {
        const char* damage;
        std::function<void(juce::MemoryBlock&)> apply;
    } cases[] = {
        {"checksum bit flipped", [](juce::MemoryBlock& b) { b[b.getSize() - 1] ^= 0x10; }},
        {"byte after the end", [](juce::MemoryBlock& b) { b.append("\0", 1); }},
        {"checksum cut off", [](juce::MemoryBlock& b) { b.setSize(b.getSize() - 4); }},
    };
    for (const auto& c : cases)
    {
        // The load of the previous case deleted the file, so every damage starts from a fresh
        // valid one.
        writeRawPeakFile(peakFile, 1, 10, std::vector<std::uint8_t>(10, 100));
        juce::MemoryBlock bytes;
        ASSERT_TRUE(juce::File(peakFile).loadFileAsData(bytes));
        c.apply(bytes);
        ASSERT_TRUE(juce::File(peakFile).replaceWithData(bytes.getData(), bytes.getSize()));
        PeakData data(peakFile, audio);
        EXPECT_FALSE(data.isLoaded()) << c.damage;
        EXPECT_FALSE(std::filesystem::exists(peakFile)) << c.damage;
    }
}

TEST(PeakData, MissingPeakFileStaysUnloadedAndMissingAudioCountsAsLoadedWithoutPeaks)
{
    const auto audio = makeWav("gone.wav", 1280);
    const auto peakFile = peakFileOf(audio);
    PeakData beforeAnalysis(peakFile, audio);
    EXPECT_FALSE(beforeAnalysis.isLoaded());

    writeRawPeakFile(peakFile, 1, 10, std::vector<std::uint8_t>(10, 200));
    // Without the audio there is no length to hold the count against. The load then reports
    // success, keeps the file and takes no peaks from it, which is why the average is 0 and not
    // 200 / 256.
    std::filesystem::remove(audio);
    PeakData data(peakFile, audio);
    EXPECT_TRUE(data.isLoaded());
    EXPECT_EQ(data.getAveragePeak(0.0, 128), 0.0);
    EXPECT_TRUE(std::filesystem::exists(peakFile));
}

struct PeakRange
{
    double start;
    int samples;
    double expected;
};

class AveragePeak : public testing::TestWithParam<PeakRange>
{
};

// Peaks 0, 64, 128, 192 and 255 over 640 samples.
TEST_P(AveragePeak, CoversTheGroupsOfItsRange)
{
    const auto audio = makeWav("ranges.wav", 640);
    writeRawPeakFile(peakFileOf(audio), 1, 5, {0, 64, 128, 192, 255});
    PeakData data(peakFileOf(audio), audio);
    ASSERT_TRUE(data.isLoaded());
    EXPECT_DOUBLE_EQ(data.getAveragePeak(GetParam().start, GetParam().samples), GetParam().expected);
}

// Groups are 128 samples long and the start is rounded down: 300 / 128 = 2.3 reads group 2, and
// 200 / 128 = 1.6 reads group 1. A range shorter than a group still reads one. A range that leaves
// the peaks on either side gives 0 as a whole, not the average of the part inside.
INSTANTIATE_TEST_SUITE_P(Ranges, AveragePeak,
                         testing::Values(PeakRange{0.0, 640, (0 + 64 + 128 + 192 + 255) / 256.0 / 5},
                                         PeakRange{384.0, 256, (192 + 255) / 256.0 / 2}, // ends at the last peak
                                         PeakRange{384.0, 384, 0.0},                     // ends past it
                                         PeakRange{-256.0, 512, 0.0},                    // starts before 0
                                         PeakRange{300.0, 10, 128 / 256.0},              // under one group
                                         PeakRange{200.0, 100, 64 / 256.0}));
