// The MPEG audio decoder's frame path and the common decode pattern, over a scripted container and
// a stand-in layer decoder whose samples are their own stream frame numbers.
#include "plugins/codec_mpa/MP3Decoder.h"
#include "plugins/codec_mpa/layers/MpegBitReader.h"
#include "plugins/common/MpegHeader.h"
#include "plugins/common/ContainerPlugin.h"
#include "tests/support/ContainerStub.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace quellor;

namespace
{
// MPEG-1 layer III, no CRC; the last byte holds the mode.
constexpr std::uint8_t jointStereo = 0x64;
// The top two bits carry the channel mode: 11 here for one channel, 01 in the joint stereo value
// above.
constexpr std::uint8_t singleChannel = 0xc4;
constexpr int framesPerPacket = 1152;

// Packets are the frame header and the packet's index; seek starts preroll packets early.
struct ScriptedStream
{
    StreamFormat format = unitGainFormat();
    int packetCount = 1;
    std::uint8_t mode = jointStereo;
    // Index of the packet the next read delivers; seek sets it and read advances it.
    int cursor = 0;
    // One entry per seek call, as frame and preroll, so tests can count the seeks as well as check
    // them.
    std::vector<std::pair<std::int64_t, int>> seeks;
};

// Keeps no state of its own: the instance pointer is the ScriptedStream itself, so a test can
// change a stream while a decoder is using it.
class ScriptedContainer : public ContainerStub
{
public:
    void getFormat(void* instance, StreamFormat* format) override { *format = stream(instance).format; }
    int seek(void* instance, std::int64_t frame, int preroll) override
    {
        ScriptedStream& s = stream(instance);
        s.seeks.emplace_back(frame, preroll);
        // Steps back by preroll packets but not before packet 0. Frame 15368 lies in packet 13, so
        // with preroll 9 the cursor becomes 4, and the result is 15368 - 4608 = 10760 frames to
        // drop.
        s.cursor = std::max(int(frame / framesPerPacket) - preroll, 0);
        return int(frame - std::int64_t(s.cursor) * framesPerPacket);
    }
    int read(void* instance, void* buffer, unsigned size, bool onePacket) override
    {
        ScriptedStream& s = stream(instance);
        // Returns 0 behind the last packet, for a buffer under six bytes, and for requests that do
        // not ask for exactly one packet.
        if (s.cursor >= s.packetCount || size < 6 || !onePacket)
            return 0;
        auto* bytes = static_cast<std::uint8_t*>(buffer);
        const std::uint8_t header[4] = {0xff, 0xfb, 0x90, s.mode};
        std::memcpy(bytes, header, 4);
        // High byte first, to match the 16-bit read in FrameNumberLayer.
        bytes[4] = std::uint8_t(s.cursor >> 8);
        bytes[5] = std::uint8_t(s.cursor);
        ++s.cursor;
        return 6;
    }

private:
    static ScriptedStream& stream(void* instance) { return *static_cast<ScriptedStream*>(instance); }
};

// Packet faults for the stand-in layer decoder.
int rejectedPacket = -1;
// These are globals because the decoder makes its layer object through a factory function and
// tests never get hold of it. Packet numbers are not negative, so -1 means no fault.
int shortPacket = -1;

// Writes stream frame numbers: the left (or only) channel +n, the right -n.
class FrameNumberLayer : public vosk::IVoskDecoderInt
{
public:
    void reset() override {}
    int decodeFrame(vosk::MpegBitReader* bits, const quellor::MpegHeader* header, float* out, int* count) override
    {
        // The first 16 bits are already the packet number, so the decoder has to hand over the
        // bits positioned behind the four header bytes.
        const int packet = int(bits->read(16));
        // A rejection returns non-zero and leaves both the samples and the count untouched.
        if (packet == rejectedPacket)
            return 1;
        const int channels = header->channels();
        // A short packet still returns success; only the count gives it away. In a normal one,
        // frame 5 of packet 1 becomes 1157 on the left and -1157 on the right. Numbers this small
        // are exact as floats, so tests can compare for equality.
        const int frames = packet == shortPacket ? 10 : framesPerPacket;
        for (int frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                out[frame * channels + channel] = float(packet * framesPerPacket + frame) * (channel == 0 ? 1 : -1);
        *count = frames * channels;
        return 0;
    }
};

std::unique_ptr<vosk::IVoskDecoderInt> frameNumberLayers(int)
{
    return std::make_unique<FrameNumberLayer>();
}

std::vector<char> description(int length = 7, std::uint8_t mode = jointStereo)
{
    // Three letters and a four-byte frame header make the full seven bytes; a length of 6 cuts off
    // the mode byte.
    std::vector<char> codec{'M', 'P', '3', char(0xff), char(0xfb), char(0x90), char(mode)};
    codec.resize(std::size_t(length));
    return codec;
}

class MP3DecoderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fault settings are shared by all tests, so a value left by one would spoil the next.
        rejectedPacket = shortPacket = -1;
        stream.format.channels = 2;
        stream.format.framesPerPacket = framesPerPacket;
        stream.packetCount = 20;
        // Must agree with the packets: 20 of 1152 frames give 23040.
        stream.format.frameCount = 20 * framesPerPacket;
    }
    void TearDown() override
    {
        if (instance != nullptr)
            decoder.destroy(instance);
    }

    void* create(const std::vector<char>& codec = description())
    {
        // Stored even when null, so TearDown knows whether there is anything to destroy. A test
        // that creates twice has to destroy the first instance itself.
        return instance = decoder.create(nullptr, &container, &stream, codec.data(), unsigned(codec.size()));
    }

    // Decodes into fresh left and right buffers (right null when asked).
    bool decode(std::int64_t first, int count, bool withRight = true)
    {
        // Prefilled with 99 so that silence counts only when the decoder really wrote zeros.
        left.assign(std::size_t(count), 99.0f);
        right.assign(std::size_t(count), 99.0f);
        DecodeTarget target{left.data(), withRight ? right.data() : nullptr};
        return decoder.decode(instance, &target, first, count);
    }

    // Checks samples from index from up to, but not including, to against rising frame numbers. A
    // failed ASSERT leaves only this helper, so the calling test carries on.
    static void expectFrameNumbers(const std::vector<float>& samples, std::size_t from, std::size_t to,
                                   std::int64_t firstFrame, float sign = 1)
    {
        for (std::size_t i = from; i < to; ++i)
            ASSERT_EQ(samples[i], sign * float(firstFrame + std::int64_t(i - from))) << "at " << i;
    }

    ScriptedContainer container;
    ScriptedStream stream;
    MP3Decoder decoder{frameNumberLayers};
    void* instance = nullptr;
    std::vector<float> left;
    std::vector<float> right;
};
} // namespace

TEST(MP3DecoderRefusal, DescriptionsOtherThanMp3WithAValidHeaderAreRefused)
{
    ScriptedContainer container;
    ScriptedStream stream;
    stream.format.channels = 2;
    stream.format.framesPerPacket = framesPerPacket;
    MP3Decoder decoder(frameNumberLayers);
    std::vector<char> badSync = description();
    // The first eleven header bits must all be ones; 0x7f clears the top bit of the second byte.
    badSync[4] = 0x7f;
    std::vector<char> wrongPrefix = description();
    wrongPrefix[2] = '2';
    std::vector<char> badLayer = description();
    badLayer[4] = char(0xf9); // layer field 0
    for (const auto& codec : {description(6), badSync, wrongPrefix, badLayer})
        EXPECT_EQ(decoder.create(nullptr, &container, &stream, codec.data(), unsigned(codec.size())), nullptr);
}

TEST(MP3DecoderRefusal, ContainerFormatsThatWouldOverrunTheSampleBufferOrDivideByZeroAreRefused)
{
    ScriptedContainer container;
    MP3Decoder decoder(frameNumberLayers);
    const std::vector<char> codec = description();
    // The buffer bound is 2304 samples, two channels of 1152: 2 x 1153 = 2306 and 1 x 2305 are
    // just over it, and 3 x 1152 is far over. A zero in either field is refused as well.
    struct Case
    {
        int channels;
        unsigned framesPerPacket;
    } cases[] = {{0, 1152}, {3, 1152}, {2, 0}, {2, 1153}, {1, 2305}};
    for (const Case& c : cases)
    {
        ScriptedStream stream;
        stream.format.channels = std::uint8_t(c.channels);
        stream.format.framesPerPacket = c.framesPerPacket;
        EXPECT_EQ(decoder.create(nullptr, &container, &stream, codec.data(), unsigned(codec.size())), nullptr)
            << c.channels << " channels, " << c.framesPerPacket << " frames per packet";
    }
}

TEST_F(MP3DecoderTest, OutputFormatIsTheContainersWithFloatSamples)
{
    // An unrelated flag set by the container shows that the decoder adds its own flag without
    // dropping the others.
    stream.format.flags = StreamFormat::bigEndianSamples;
    ASSERT_NE(create(), nullptr);
    StreamFormat output{};
    decoder.getOutputFormat(instance, &output);
    EXPECT_EQ(output.flags, StreamFormat::bigEndianSamples | StreamFormat::floatSamples);
    EXPECT_EQ(output.frameCount, stream.format.frameCount);
    EXPECT_EQ(output.gain, 1.0f);
}

TEST_F(MP3DecoderTest, ConsecutiveRangesReadTheStreamOnceWithoutSeekingBetween)
{
    ASSERT_NE(create(), nullptr);
    ASSERT_TRUE(decode(0, 1000));
    expectFrameNumbers(left, 0, 1000, 0);
    expectFrameNumbers(right, 0, 1000, 0, -1);
    // Takes the 152 frames still held from packet 0 and then 848 from packet 1, so leftovers of a
    // packet must survive between calls.
    ASSERT_TRUE(decode(1000, 1000));
    expectFrameNumbers(left, 0, 1000, 1000);
    EXPECT_EQ(stream.seeks.size(), 1u) << "only the first call seeks";
}

TEST_F(MP3DecoderTest, JumpSeeksWithPrerollNineAndDropsTheFramesSeekReports)
{
    ASSERT_NE(create(), nullptr);
    ASSERT_TRUE(decode(0, 2000));
    // The previous call ended at frame 2000, so this start does not continue it and needs a seek.
    // The preroll packets are decoded but must not appear in the output.
    ASSERT_TRUE(decode(5000 + 9 * framesPerPacket, 100));
    expectFrameNumbers(left, 0, 100, 5000 + 9 * framesPerPacket);
    ASSERT_EQ(stream.seeks.size(), 2u);
    EXPECT_EQ(stream.seeks[1], std::make_pair(std::int64_t(5000 + 9 * framesPerPacket), 9));
}

TEST_F(MP3DecoderTest, FramesOutsideTheStreamAreSilence)
{
    ASSERT_NE(create(), nullptr);
    EXPECT_FALSE(decode(-100, 50)) << "a range entirely before frame 0";
    EXPECT_EQ(left, std::vector<float>(50, 0.0f));

    // Frames -10 to 9: half silence, half stream. Part of the range exists, so the call succeeds,
    // unlike the one above.
    EXPECT_TRUE(decode(-10, 20));
    EXPECT_EQ(std::vector<float>(left.begin(), left.begin() + 10), std::vector<float>(10, 0.0f));
    expectFrameNumbers(left, 10, 20, 0);

    const std::int64_t end = stream.format.frameCount;
    // The stream ends at 23040, so of frames 23035 to 23044 only the first five exist and the rest
    // is silence.
    EXPECT_TRUE(decode(end - 5, 10));
    expectFrameNumbers(left, 0, 5, end - 5);
    EXPECT_EQ(std::vector<float>(left.begin() + 5, left.end()), std::vector<float>(5, 0.0f));
}

TEST_F(MP3DecoderTest, MonoGoesToBothChannelsAndANullRightPointerLeavesTheSecondChannel)
{
    ASSERT_NE(create(), nullptr);
    ASSERT_TRUE(decode(0, 100, false));
    // The negative sign proves that the left buffer holds the second channel when no right buffer
    // is given.
    expectFrameNumbers(left, 0, 100, 0, -1);
    // create() overwrites the pointer, so the stereo instance must be destroyed first.
    decoder.destroy(instance);

    // The format, the packets and the description all switch to one channel together, so that they
    // agree.
    stream.format.channels = 1;
    stream.mode = singleChannel;
    ASSERT_NE(create(description(7, singleChannel)), nullptr);
    ASSERT_TRUE(decode(0, 100));
    expectFrameNumbers(left, 0, 100, 0);
    EXPECT_EQ(left, right);
}

TEST_F(MP3DecoderTest, RejectedPacketSilencesTheRestAndTheNextCallSeeks)
{
    ASSERT_NE(create(), nullptr);
    rejectedPacket = 1;
    EXPECT_FALSE(decode(0, 2000));
    // Packet 1 covers frames 1152 to 2303, so the 1152 frames of packet 0 are delivered and the
    // remaining 848 are silence.
    expectFrameNumbers(left, 0, framesPerPacket, 0);
    EXPECT_EQ(std::vector<float>(left.begin() + framesPerPacket, left.end()), std::vector<float>(2000 - framesPerPacket, 0.0f));
    rejectedPacket = -1;
    // Frame 2000 is just where the failed call ended, yet a second seek is expected: a failure
    // makes the decoder give up its position.
    EXPECT_TRUE(decode(2000, 10));
    EXPECT_EQ(stream.seeks.size(), 2u);
    expectFrameNumbers(left, 0, 10, 2000);
}

TEST_F(MP3DecoderTest, FrameOfTheWrongLengthBecomesSilenceAndTheOthersAreStillDelivered)
{
    ASSERT_NE(create(), nullptr);
    shortPacket = 1;
    // Packet 1 reports success with 10 frames instead of 1152. The call fails, but unlike a
    // rejected packet this does not stop it.
    EXPECT_FALSE(decode(0, 3 * framesPerPacket));
    expectFrameNumbers(left, 0, framesPerPacket, 0);
    // Even the 10 frames that did arrive are replaced, and the gap keeps its full length, so
    // packet 2 still lands at its own place.
    EXPECT_EQ(std::vector<float>(left.begin() + framesPerPacket, left.begin() + 2 * framesPerPacket),
              std::vector<float>(framesPerPacket, 0.0f));
    expectFrameNumbers(left, 2 * framesPerPacket, 3 * framesPerPacket, 2 * framesPerPacket);
}

TEST(MpegBitReader, ReadsMostSignificantBitFirstAcrossBytes)
{
    const std::uint8_t bytes[] = {0xa5, 0x3c, 0xff};
    vosk::MpegBitReader bits(bytes, 3);
    EXPECT_EQ(bits.read(3), 0b101u);
    // Takes the last five bits of 0xa5, 00101, and the first four of 0x3c, 0011.
    EXPECT_EQ(bits.read(9), 0b001010011u);
    // Twelve real bits remain, 0xcff, and four zeros fill the low end of the result.
    EXPECT_EQ(bits.read(16), 0xcffu << 4) << "bits past the end read as zeros";
    // The count is 3 + 9 + 16 = 28 although the data has only 24 bits: reading past the end still
    // advances it.
    EXPECT_EQ(bits.bitsConsumed(), 28u);
}
