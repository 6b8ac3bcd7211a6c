// The FLAC decoder behind the FLAC container, over files made by flac.
#include "plugins/codec_flac/FLACDecoder.h"
#include "plugins/demux_flac/FLACContainer.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/OggFixture.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quellor;

namespace
{
using Bytes = std::vector<std::uint8_t>;

juce::File homeFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

class FLACDecoderTest : public testing::Test
{
protected:
    // Destroys the decoder before closing the container it was created from. One test also calls
    // this by hand to open a second file.
    void TearDown() override
    {
        if (decoderInstance != nullptr)
            decoder.destroy(decoderInstance);
        container.close(containerInstance);
    }

    // Opens, prepares exactly and binds the decoder; false when any step refuses.
    bool open(Bytes bytes)
    {
        // The container is handed a raw pointer, so the reader lives in a member and outlasts
        // open().
        reader = std::make_unique<MemoryReader>(std::move(bytes));
        containerInstance = container.open(&host, reader.get(), nullptr);
        if (containerInstance == nullptr)
            return false;
        // Repeats until the result is non-zero. That result is not inspected, so a stream that
        // could not be prepared has to show up in createDecoder.
        while (container.prepareStream(&host, containerInstance, 0, true) == 0)
        {
        }
        // Getting this fixture's decoder back proves the container's description was accepted; its
        // instance arrives through the last argument.
        return container.createDecoder(&host, containerInstance, 0, &decoderInstance) == &decoder;
    }

    bool openFile(const FlacFixture& fixture) { return open(fileBytes(makeFlacFile(homeFolder(), fixture))); }

    // Decodes [first, first + count) into two integer channels; false when decode reported failure.
    bool decode(std::int64_t first, int count, std::vector<std::int32_t>& left, std::vector<std::int32_t>& right)
    {
        // The -1 fill makes silence visible: a zero in the result was written by the decoder and
        // is not left over from the buffer.
        left.assign(std::size_t(count), -1);
        right.assign(std::size_t(count), -1);
        DecodeTarget target{left.data(), right.data()};
        return decoder.decode(decoderInstance, &target, first, count);
    }

    FLACDecoder decoder;
    FLACContainer container;
    RecordingHost host{&decoder};
    std::unique_ptr<MemoryReader> reader;
    void* containerInstance = nullptr;
    void* decoderInstance = nullptr;
};
} // namespace

TEST_F(FLACDecoderTest, DescriptionsWithoutAWholeStreamInfoAreRefused)
{
    ASSERT_TRUE(openFile({16, 2, 44100, 0.2, {}}));
    const Bytes& whole = host.description;
    // Creates an instance from a description and destroys it at once, leaving the fixture's own
    // decoderInstance alone.
    const auto create = [&](const Bytes& description) {
        void* instance = decoder.create(&host, &container, containerInstance,
                                        reinterpret_cast<const char*>(description.data()), unsigned(description.size()));
        if (instance == nullptr)
            return false;
        decoder.destroy(instance);
        return true;
    };
    EXPECT_TRUE(create(whole));
    EXPECT_FALSE(create(Bytes(whole.begin(), whole.begin() + 4))) << "the marker alone";
    // A whole description needs 4 marker bytes, 4 block header bytes and 34 STREAMINFO bytes, 42
    // in all, so 41 is one short.
    EXPECT_FALSE(create(Bytes(whole.begin(), whole.begin() + 41))) << "STREAMINFO cut short";
    Bytes otherPrefix = whole;
    otherPrefix[0] = 'O';
    EXPECT_FALSE(create(otherPrefix));
    Bytes otherBlock = whole;
    otherBlock[4] = 1;
    EXPECT_FALSE(create(otherBlock)) << "first block not STREAMINFO";
}

TEST_F(FLACDecoderTest, SixteenBitOutputIsRightJustifiedWithGain65536)
{
    ASSERT_TRUE(openFile({16, 2, 44100, 0.2, {}}));
    StreamFormat format;
    decoder.getOutputFormat(decoderInstance, &format);
    // 65536 is 2^16, the factor that lifts a right-justified 16-bit sample to 32-bit full scale:
    // 32767 becomes 2147418112.
    EXPECT_EQ(format.gain, 65536.0f);
    EXPECT_EQ(format.flags & StreamFormat::floatSamples, 0u);
    std::vector<std::int32_t> left, right;
    ASSERT_TRUE(decode(0, 4000, left, right));
    EXPECT_LE(*std::max_element(left.begin(), left.end()), 32767);
    EXPECT_GE(*std::min_element(right.begin(), right.end()), -32768);
    EXPECT_NE(left, right);
}

TEST_F(FLACDecoderTest, FramesBeforeTheStreamAreSilence)
{
    ASSERT_TRUE(openFile({16, 1, 8000, 0.5, {}}));
    std::vector<std::int32_t> left, right;
    // The range covers frames -100 to -51. The call returns false, yet the buffer must still be
    // filled with zeros.
    EXPECT_FALSE(decode(-100, 50, left, right)) << "nothing of the range lies in the stream";
    EXPECT_EQ(left, std::vector<std::int32_t>(50, 0));

    std::vector<std::int32_t> expected, unused;
    ASSERT_TRUE(decode(0, 100, expected, unused));
    // Covers frames -20 to 99: 20 zeros, then the same 100 frames as the call before. It also
    // steps back to frame 0 after that call had ended at 100.
    ASSERT_TRUE(decode(-20, 120, left, right));
    EXPECT_EQ(std::vector<std::int32_t>(left.begin(), left.begin() + 20), std::vector<std::int32_t>(20, 0));
    EXPECT_EQ(std::vector<std::int32_t>(left.begin() + 20, left.end()), expected);
    EXPECT_EQ(left, right) << "a single channel goes to both";
}

TEST_F(FLACDecoderTest, CorruptFrameFailsTheCallAndTheNextCallRecovers)
{
    Bytes bytes = fileBytes(makeFlacFile(homeFolder(), {16, 2, 44100, 0.5, {"--no-seektable"}}));
    const Bytes pristine = bytes;
    ASSERT_TRUE(open(pristine));
    std::vector<std::int32_t> expected, expectedRight;
    ASSERT_TRUE(decode(0, 16384, expected, expectedRight));
    const auto* opened = static_cast<const FlacInstance*>(containerInstance);
    // The byte offset of the second frame must be read before TearDown, which closes the instance
    // holding the index.
    const std::int64_t secondFrame = opened->offsetIndex[1];
    TearDown();
    // TearDown leaves the pointer set. Without this line, a failing second open would make the
    // fixture destroy the same instance twice.
    decoderInstance = nullptr;

    // The XOR flips four bits, so the byte surely changes. At 100 bytes in, it lies past the frame
    // header, so the damage is in the frame's body.
    bytes[std::size_t(secondFrame + 100)] ^= 0x55;
    ASSERT_TRUE(open(bytes));
    std::vector<std::int32_t> left, right;
    EXPECT_FALSE(decode(0, 16384, left, right));
    // The first block of 4096 frames precedes the damage and is delivered intact. The other 12288
    // are silence, including the blocks after the damaged one.
    EXPECT_EQ(std::vector<std::int32_t>(left.begin(), left.begin() + 4096),
              std::vector<std::int32_t>(expected.begin(), expected.begin() + 4096));
    EXPECT_EQ(std::vector<std::int32_t>(left.begin() + 4096, left.end()), std::vector<std::int32_t>(16384 - 4096, 0));

    // Frame 8192 starts the third block, so the damaged second block, frames 4096 to 8191, is not
    // needed for this range.
    ASSERT_TRUE(decode(8192, 4096, left, right)) << "the next call seeks past the damage";
    EXPECT_EQ(left, std::vector<std::int32_t>(expected.begin() + 8192, expected.begin() + 12288));
}
