/*
 * Checks a block-caching stream and a helper that skips zeros against in-memory data whose bytes
 * depend on their position, so bytes from a wrong offset show up as a mismatch. The inner reader
 * logs each read as position and length, which shows what reached it and what the cache answered.
 * Stream contents are fetched through readAt, which seeks first, and compared with a slice of the
 * source.
 */
#include "audioengine/plugin_host/LeadingZeros.h"
#include "audioengine/plugin_host/SeekableBufferedStream.h"
#include "tests/support/MemoryReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

using namespace quellor;
using testing::ElementsAre;
using Read = MemoryReader::Read;

namespace
{
std::vector<std::uint8_t> countingBytes(std::size_t size)
{
    // i * 7 alone repeats every 256 bytes, which would make all 4096-byte blocks look alike; i /
    // 251 sets them apart: byte 0 is 0, byte 4096 is 16.
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 7 + i / 251);
    return bytes;
}

std::vector<std::uint8_t> readAt(SeekableBufferedStream& stream, std::int64_t position, int length)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
    stream.setPosition(position);
    // Cut to the delivered count, so a short read compares as a shorter vector and not as one
    // padded with zeros.
    out.resize(std::size_t(stream.read(out.data(), length)));
    return out;
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& bytes, std::int64_t position, int length)
{
    // Nothing is clamped here: position + length must lie within bytes, so callers cut the length
    // first.
    return {bytes.begin() + position, bytes.begin() + position + length};
}
} // namespace

TEST(SeekableBufferedStream, ReadSpanningMoreThanTwoBlocksGoesStraightToTheInnerReader)
{
    MemoryReader inner(countingBytes(20000));
    SeekableBufferedStream stream(&inner);
    EXPECT_EQ(readAt(stream, 100, 10000), slice(inner.bytes, 100, 10000));
    EXPECT_THAT(inner.reads, ElementsAre(Read{100, 10000}));
}

TEST(SeekableBufferedStream, ReadStraddlingTwoBlocksReadsTheFirstPartDirectlyAndCachesTheSecondBlock)
{
    MemoryReader inner(countingBytes(20000));
    SeekableBufferedStream stream(&inner);
    EXPECT_EQ(readAt(stream, 4000, 200), slice(inner.bytes, 4000, 200));
    // The 96 bytes up to 4096 are fetched alone; the other 104 come from a whole block.
    EXPECT_THAT(inner.reads, ElementsAre(Read{4000, 96}, Read{4096, 4096}));

    inner.reads.clear();
    EXPECT_EQ(readAt(stream, 4300, 100), slice(inner.bytes, 4300, 100));
    EXPECT_TRUE(inner.reads.empty()) << "served from the cached block";

    // Bytes 8100 to 8191 are still cached, so the inner reader sees only the block at 8192.
    EXPECT_EQ(readAt(stream, 8100, 200), slice(inner.bytes, 8100, 200));
    EXPECT_THAT(inner.reads, ElementsAre(Read{8192, 4096})) << "the cached part, then the next block";
}

TEST(SeekableBufferedStream, PositionsAreClampedIntoTheData)
{
    MemoryReader inner(countingBytes(5000));
    SeekableBufferedStream stream(&inner);
    EXPECT_EQ(stream.setPosition(-5), 0);
    EXPECT_EQ(stream.setPosition(5010), 5000);
    EXPECT_EQ(stream.skip(-6000), 0);
    EXPECT_EQ(stream.skip(4990), 4990);
    EXPECT_EQ(readAt(stream, 4990, 100), slice(inner.bytes, 4990, 10)) << "cut at the end";
    EXPECT_TRUE(readAt(stream, 5000, 10).empty());
}

TEST(SeekableBufferedStream, RandomReadsDeliverTheInnerBytes)
{
    MemoryReader inner(countingBytes(50000));
    SeekableBufferedStream stream(&inner);
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i)
    {
        const auto position = std::int64_t(random() % 50000);
        const int length = int(random() % (i % 10 == 0 ? 12000 : 300));
        const int expected = int(std::min<std::int64_t>(length, 50000 - position));
        ASSERT_EQ(readAt(stream, position, length), slice(inner.bytes, position, expected)) << position << "+" << length;
        // The next readAt seeks absolutely, so moves of -50 to 49 bytes must not affect what it
        // delivers.
        if (i % 7 == 0)
            stream.skip(std::int64_t(random() % 100) - 50);
    }
}

TEST(SkipLeadingZeros, FindsTheFirstNonZeroByteWithinTheLimit)
{
    struct Case
    {
        std::size_t zeros;
        std::size_t tail;
        std::int64_t from;
        std::int64_t limit;
        std::int64_t expected;
    } cases[] = {
        {0, 10, 0, 100000, 0},           {5000, 0, 0, 100000, 5000},        {9000, 1, 0, 100000, 9000},
        {120000, 1, 0, 100000, 100000}, {300, 1, 200, 100000, 300},        {300, 1, 0, 100, 100},
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> bytes(c.zeros, 0);
        // Only the added tail bytes become 1. With no tail the data is all zeros and the expected
        // position is its end, 5000.
        bytes.resize(c.zeros + c.tail, 1);
        MemoryReader reader(bytes);
        reader.setPosition(c.from);
        EXPECT_EQ(skipLeadingZeros(reader, c.limit), c.expected) << c.zeros << " zeros from " << c.from;
    }
}
