#include "analysis/clippeaks/PeakReader.h"
#include "analysis/store/PeakData.h"
#include "analysis/store/PeakFileWriter.h"
#include "tests/analysis/PeakFixtures.h"
#include "tests/mixmodel/support/ClipTools.h"

#include <gtest/gtest.h>

using namespace peakfixtures;

namespace
{
constexpr int peakCount = 64;

// Peak byte i is 4 i, so a mean over groups tells which groups it covered.
std::vector<std::uint8_t> rampPeaks()
{
    std::vector<std::uint8_t> peaks(peakCount);
    for (int i = 0; i < peakCount; ++i)
        peaks[size_t(i)] = std::uint8_t(4 * i);
    return peaks;
}
} // namespace

class PeakReaderTest : public testing::Test
{
protected:
    PeakReaderTest()
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        audio = makeWav(std::string(test->name()) + ".wav", peakCount * 128);
        clip.setFilePath(audio);
        clip.getLocalContext().setLibraryId(trackKey());
    }

    // One cache key per test: the cache is the process's.
    static std::int64_t trackKey() { return std::hash<std::string>()(testing::UnitTest::GetInstance()->current_test_info()->name()) >> 1; }

    // The mean of the peak bytes of the groups [first, last) as getAveragePeak gives it.
    static double meanOfGroups(int first, int last)
    {
        double sum = 0;
        for (int group = first; group < last; ++group)
            sum += 4 * group;
        return sum / 256.0 / (last - first);
    }

    std::string audio;
    AudioClip clip{"Clip"};
};

TEST_F(PeakReaderTest, PeakUnderAColumnIsTheMeanOverTheSourceRangeItMapsTo)
{
    ASSERT_TRUE(writePeakFile(trackKey(), audio, rampPeaks()));
    clip.setSpeedMap({{0, 2.0f, 1}});
    clip.setOffset(256);
    PeakReader reader(&clip);
    ASSERT_TRUE(reader.isLoaded());

    // At speed 2 a timeline sample covers two source samples; the offset moves the source by 256.
    EXPECT_DOUBLE_EQ(reader.getPeakAt(0, 64), meanOfGroups(2, 3));
    EXPECT_DOUBLE_EQ(reader.getPeakAt(640, 256), meanOfGroups(12, 16));
    EXPECT_DOUBLE_EQ(reader.getPeakAt(3900, 64), meanOfGroups(62, 63));
    EXPECT_EQ(reader.getPeakAt(4000, 64), 0.0); // ends past the peaks
}

TEST_F(PeakReaderTest, ChangedSpeedMapIsFollowed)
{
    ASSERT_TRUE(writePeakFile(trackKey(), audio, rampPeaks()));
    clip.setSpeedMap({{0, 1.0f, 1}, {1000, 2.0f, 1}, {2000, 2.0f, 1}});
    PeakReader reader(&clip);
    reader.getPeakAt(2500, 128); // leaves the cached map position on the last entry

    clip.setSpeedMap({{0, 1.0f, 1}, {500, 1.0f, 1}, {3000, 1.0f, 1}});
    clip.sendSynchronousChangeMessage(); // as the clip's tempo curve does after an edit
    EXPECT_DOUBLE_EQ(reader.getPeakAt(2560, 128), meanOfGroups(20, 21));
}

TEST_F(PeakReaderTest, PeakFileWrittenLaterIsPickedUp)
{
    PeakReader reader(&clip);
    EXPECT_FALSE(reader.isLoaded());
    EXPECT_FALSE(reader.ensureLoaded());
    EXPECT_EQ(reader.getPeakAt(1280, 128), 0.0);

    ASSERT_TRUE(writePeakFile(trackKey(), audio, rampPeaks()));
    EXPECT_TRUE(reader.ensureLoaded());
    EXPECT_DOUBLE_EQ(reader.getPeakAt(1280, 128), meanOfGroups(10, 11));
}

TEST_F(PeakReaderTest, StretchSkippedByAnIgnoreToolHasNoPeak)
{
    ASSERT_TRUE(writePeakFile(trackKey(), audio, rampPeaks()));
    ASSERT_TRUE(clip.openFile(audio, false));
    auto* ignore = new IgnoreAudioProcess;
    placeIgnore(*ignore, 1280, 2560, 3840);
    clip.addProcess(ignore);
    PeakReader reader(&clip);

    EXPECT_DOUBLE_EQ(reader.getPeakAt(640, 128), meanOfGroups(5, 6));
    EXPECT_EQ(reader.getPeakAt(1536, 128), 0.0);
}
