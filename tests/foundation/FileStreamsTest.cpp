/*
 * Compares MappedInputStream and NonMappedInputStream with plain reads of the same random file.
 * Both are mostly driven through IMemoryMappedStreamInterface: set a position, read, then check
 * the bytes, the new position and isExhausted. Further tests cover the limits at both ends, a
 * missing file and the typed readers. The fixture writes the file before each test from a
 * generator with a fixed seed, so a failure can be repeated.
 */
#include "foundation/streams/MappedInputStream.h"
#include "foundation/streams/NonMappedInputStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace
{
// A file of random bytes, several buffer fills long and not a multiple of any block size.
class FileStreamsTest : public ::testing::Test
{
protected:
    static constexpr int fileSize = 3 * NonMappedInputStream::bufferSize + 4321;
    const juce::File file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("audio.bin");
    std::mt19937 random{20240611};

    void SetUp() override
    {
        std::vector<char> bytes(fileSize);
        for (auto& byte : bytes)
            byte = static_cast<char>(random());
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    }

    // What a plain read of the file gives at a position, for count bytes at most.
    std::vector<char> plainRead(std::int64_t position, int count)
    {
        std::ifstream in(file.getFullPathName().toStdString(), std::ios::binary);
        in.seekg(position);
        std::vector<char> bytes(static_cast<size_t>(count));
        in.read(bytes.data(), count);
        // A read that hits the end sets the stream's fail state, but gcount still tells how many
        // bytes arrived, so the result shrinks to those; at the end of the file it is empty.
        bytes.resize(static_cast<size_t>(in.gcount()));
        return bytes;
    }

    static std::vector<char> readFrom(juce::InputStream& stream, int count)
    {
        std::vector<char> bytes(static_cast<size_t>(count));
        bytes.resize(static_cast<size_t>(stream.read(bytes.data(), count)));
        return bytes;
    }
};
} // namespace

TEST_F(FileStreamsTest, BothStreamsAgreeWithAPlainReadAtRandomPositionsAndSizes)
{
    MappedInputStream mapped(file);
    NonMappedInputStream buffered(file);
    // The range includes -5 to -1, which the streams must treat as 0, and fileSize itself, where a
    // read gives nothing.
    std::uniform_int_distribution<std::int64_t> anyPosition(-5, fileSize);
    // Sizes from 0 to two buffers give reads that stay inside one buffer fill, cross into the
    // next, or need more than one.
    std::uniform_int_distribution<int> anySize(0, 2 * NonMappedInputStream::bufferSize);
    for (int i = 0; i < 500; ++i)
    {
        const auto position = anyPosition(random);
        const int size = anySize(random);
        const auto expected = plainRead(std::max<std::int64_t>(position, 0), size);
        for (IMemoryMappedStreamInterface* stream : {static_cast<IMemoryMappedStreamInterface*>(&mapped),
                                                     static_cast<IMemoryMappedStreamInterface*>(&buffered)})
        {
            // The same two streams serve all the rounds, so each jump starts from whatever
            // position and buffer the previous read left behind.
            ASSERT_TRUE(stream->setPosition(position));
            ASSERT_EQ(stream->getPosition(), std::max<std::int64_t>(position, 0));
            ASSERT_EQ(readFrom(*stream, size), expected) << "at " << position << " for " << size;
            ASSERT_EQ(stream->getPosition(), std::max<std::int64_t>(position, 0) + std::ssize(expected));
            // The flag depends on the position alone: after a read of 0 bytes at fileSize it is
            // true, and after a read that stops one byte short it is false.
            ASSERT_EQ(stream->isExhausted(), stream->getPosition() == fileSize);
        }
    }
}

TEST_F(FileStreamsTest, ReadsAreClampedToTheFile)
{
    std::unique_ptr<IMemoryMappedStreamInterface> streams[] = {std::make_unique<MappedInputStream>(file),
                                                               std::make_unique<NonMappedInputStream>(file)};
    for (auto& stream : streams)
    {
        EXPECT_EQ(stream->getTotalLength(), fileSize);
        EXPECT_TRUE(stream->setPosition(-5));
        EXPECT_EQ(stream->getPosition(), 0);
        std::vector<char> whole(fileSize + 100);
        EXPECT_EQ(stream->read(whole.data(), fileSize + 100), fileSize) << "a read past the end gives the length";
        EXPECT_TRUE(stream->isExhausted());
        EXPECT_EQ(stream->read(whole.data(), 10), 0);
    }
}

TEST_F(FileStreamsTest, MappedStreamRefusesAPositionPastTheEnd)
{
    MappedInputStream mapped(file);
    ASSERT_TRUE(mapped.setPosition(100));
    // One byte past the end is refused and the old position, 100, stays in force, while fileSize
    // itself is a valid position that counts as exhausted.
    EXPECT_FALSE(mapped.setPosition(fileSize + 1));
    EXPECT_EQ(mapped.getPosition(), 100);
    EXPECT_TRUE(mapped.setPosition(fileSize));
    EXPECT_TRUE(mapped.isExhausted());
}

TEST_F(FileStreamsTest, MappingAMissingFileThrowsAndCreatesNothing)
{
    const auto missing = file.getSiblingFile("missing.mp3");
    EXPECT_THROW(MappedInputStream{missing}, std::exception);
    // Guards against opening the file for mapping in a mode that would create it.
    EXPECT_FALSE(missing.exists());
}

TEST_F(FileStreamsTest, MappedStreamReadsTheTypedValuesOfItsBase)
{
    MappedInputStream mapped(file);
    NonMappedInputStream buffered(file);
    for (int i = 0; i < 100; ++i)
    {
        // Each round takes 4 + 8 = 12 bytes from both streams, so a reader that used a wrong size
        // would put them out of step for the rounds after it.
        EXPECT_EQ(mapped.readInt(), buffered.readInt());
        EXPECT_EQ(mapped.readDoubleBigEndian(), buffered.readDoubleBigEndian());
    }
    // The loop has used 1200 bytes, so skipping fileSize more asks for a place past the end; the
    // stream has to stop at the end.
    mapped.skipNextBytes(fileSize);
    EXPECT_TRUE(mapped.isExhausted());
}
