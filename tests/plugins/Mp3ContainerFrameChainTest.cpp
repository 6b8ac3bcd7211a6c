// The frame-chain search that finds where an MPEG audio frame stream begins, shared by the frame
// stream and the tagged audio containers.
#include "plugins/common/MpegFrameChain.h"
#include "tests/plugins/mp3/SyntheticFrames.h"

#include <gtest/gtest.h>

using namespace quellor;

namespace
{
constexpr std::size_t searchSize = 8192;

std::int64_t search(const Bytes& bytes, FrameChainResult& result, std::size_t n = searchSize, std::int64_t base = 0)
{
    return findFrameChain(bytes.data(), std::min(n, bytes.size()), base, result);
}
} // namespace

TEST(Mp3ContainerFrameChain, FindsTheChainBehindJunkThatHoldsStrayHeaders)
{
    Bytes junk(1000, 0x20);
    writeAt(junk, 100, "\xff\xfb\x94\x00"); // a lone header of the stream's own class
    writeAt(junk, 500, "\xff\xf3\x80\x00"); // one of another class
    FrameChainResult result;
    EXPECT_EQ(search(concat({junk, repeatFrame(30)}), result, searchSize, 5000), 6000);
    EXPECT_EQ(result.firstHeader, cbrHeader);
    EXPECT_EQ(result.freeFormatLength, 0u);
    EXPECT_EQ(result.chainStart, 6000u);
}

TEST(Mp3ContainerFrameChain, AnEarlierFrameRunningIntoTheChainMarksItsStart)
{
    // A frame cut short: its length says it runs 184 bytes into the chain found after it.
    Bytes cut = frame(cbrHeader, cbrLength);
    cut.resize(200);
    FrameChainResult result;
    EXPECT_EQ(search(concat({cut, repeatFrame(30)}), result), 200);
    EXPECT_EQ(result.chainStart, 0u);
}

TEST(Mp3ContainerFrameChain, ChainsTooShortOrTooNearTheEndAreRefused)
{
    FrameChainResult result;
    EXPECT_EQ(search(repeatFrame(3), result), -1) << "three frames are two links";
    EXPECT_EQ(search(concat({Bytes(7400, 0x20), repeatFrame(5)}), result), -1) << "within the last 1024 bytes";
    EXPECT_EQ(search(Bytes{0xff, 0xfb, 0x94}, result), -1);
    EXPECT_EQ(search(Bytes(9000, 0xff), result), -1);
    EXPECT_EQ(search(concat({Bytes(6500, 0x20), repeatFrame(10, freeFormatHeader, 600)}), result), -1)
        << "free format in the last quarter";
}

TEST(Mp3ContainerFrameChain, FreeFormatChainsReportTheirLengthWithoutPadding)
{
    Bytes frames;
    for (int i = 0; i < 20; ++i)
        frames = concat({frames, i % 3 == 1 ? frame(paddedFreeFormatHeader, 701) : frame(freeFormatHeader, 700)});
    FrameChainResult result;
    EXPECT_EQ(search(concat({Bytes(50, 0x20), frames}), result), 50);
    EXPECT_EQ(result.freeFormatLength, 700u);
    EXPECT_EQ(result.chainStart, 50u);
}

// A frame whose next one starts four or five bytes before the end of the searched bytes still
// counts as reaching the end.
TEST(Mp3ContainerFrameChain, AChainWhoseLastHeaderStartsInTheFinalBytesIsFound)
{
    for (const std::size_t lastStart : {searchSize - 4, searchSize - 5, searchSize - 6})
    {
        const std::size_t lead = lastStart - 21 * cbrLength;
        FrameChainResult result;
        EXPECT_EQ(search(concat({Bytes(lead, 0x20), repeatFrame(30)}), result), std::int64_t(lead)) << lastStart;
    }
}
