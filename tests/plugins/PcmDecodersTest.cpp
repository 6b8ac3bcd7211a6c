// The PCM and A-law/mu-law decoders over a container that serves stored frames from memory.
#include "plugins/codec_au/AUDecoder.h"
#include "plugins/codec_pcm/PcmDecoder.h"
#include "plugins/common/ContainerPlugin.h"
#include "tests/support/ContainerStub.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

using namespace quellor;

namespace
{
// Serves as the container's instance: the decoder gets a pointer to it and passes it back on each
// container call. Tests may alter format after construction so that it disagrees with bytes, and
// seeks lets them see whether a decode continued or repositioned.
struct StoredFrames
{
    StreamFormat format = unitGainFormat();
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    int seeks = 0;
};

// Keeps no state of its own; everything lives in the StoredFrames behind the instance pointer.
class StoredFramesContainer : public ContainerStub
{
public:
    void getFormat(void* instance, StreamFormat* format) override { *format = stored(instance).format; }
    // The preroll is ignored and 0 returned, meaning that none was taken. The frame must not be
    // negative, since it is converted to an unsigned offset.
    int seek(void* instance, std::int64_t frame, int) override
    {
        StoredFrames& s = stored(instance);
        ++s.seeks;
        s.position = std::size_t(frame) * s.format.bytesPerFrame;
        return 0;
    }
    int read(void* instance, void* buffer, unsigned size, bool) override
    {
        StoredFrames& s = stored(instance);
        // The inner minimum keeps the unsigned subtraction from wrapping when a seek went past the
        // end; the count is then 0. With 20 bytes stored, a request for 32 from the start yields
        // 20.
        const std::size_t count = std::min<std::size_t>(size, s.bytes.size() - std::min(s.position, s.bytes.size()));
        std::memcpy(buffer, s.bytes.data() + s.position, count);
        s.position += count;
        return int(count);
    }

private:
    static StoredFrames& stored(void* instance) { return *static_cast<StoredFrames*>(instance); }
};

// The format is made consistent with the bytes: frame size is channels times sample size, and a
// trailing partial frame is not counted.
StoredFrames frames(int channels, int bytesPerSample, std::uint32_t flags, std::vector<std::uint8_t> bytes)
{
    StoredFrames s;
    s.format.channels = std::uint8_t(channels);
    s.format.bytesPerSample = std::uint8_t(bytesPerSample);
    s.format.bytesPerFrame = std::uint8_t(channels * bytesPerSample);
    s.format.flags = flags;
    // The size must be taken before the bytes are moved away below.
    s.format.frameCount = std::int64_t(bytes.size()) / s.format.bytesPerFrame;
    s.bytes = std::move(bytes);
    return s;
}

// A decoder instance bound to the stored frames, destroyed with the scope.
class Bound
{
public:
    // The container member is declared before instance because create receives its address, and
    // for the same reason it outlives the destroy call. The source is held by pointer and must
    // outlive this object.
    Bound(DecoderPlugin& decoder, StoredFrames& source, const char* codec, unsigned length)
        : decoder(decoder), instance(decoder.create(nullptr, &container, &source, codec, length))
    {
    }
    ~Bound()
    {
        // A refused create gave null, so there is nothing to destroy.
        if (instance != nullptr)
            decoder.destroy(instance);
    }
    bool accepted() const { return instance != nullptr; }
    // The length of left sets the number of frames; right, when given, must be at least as long.
    bool decode(std::vector<std::uint32_t>& left, std::vector<std::uint32_t>* right, std::int64_t first)
    {
        DecodeTarget target{left.data(), right != nullptr ? right->data() : nullptr};
        return decoder.decode(instance, &target, first, int(left.size()));
    }
    StreamFormat outputFormat()
    {
        StreamFormat format{};
        decoder.getOutputFormat(instance, &format);
        return format;
    }

private:
    StoredFramesContainer container;
    DecoderPlugin& decoder;
    void* instance;
};

// The source is taken by value so that callers can pass a temporary, which then outlives the
// decoder bound to it.
std::uint32_t firstValue(DecoderPlugin& decoder, StoredFrames source, const char* codec = "PCM", unsigned length = 3)
{
    Bound bound(decoder, source, codec, length);
    // The filler value makes a decode that writes nothing visible in the result.
    std::vector<std::uint32_t> left(1, 0xDEADBEEF);
    EXPECT_TRUE(bound.accepted());
    // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that returns
    // a value, so a refused decoder needs this check.
    if (bound.accepted())
        bound.decode(left, &left, 0);
    return left[0];
}

constexpr std::uint32_t bigEndian = StreamFormat::bigEndianSamples;
} // namespace

TEST(PcmDecoder, StoredIntegersBecomeLeftJustifiedInt32)
{
    PcmDecoder pcm;
    // Integers land in the top bytes with zeros below. Unsigned bytes first lose their offset of
    // 0x80, so 0xFF becomes 0x7F000000 and 0x00 becomes 0x80000000. Floats keep their bit pattern
    // once the byte order is right.
    const struct
    {
        int bytesPerSample;
        std::uint32_t flags;
        std::vector<std::uint8_t> stored;
        std::uint32_t expected;
    } cases[] = {{1, StreamFormat::unsignedBytes, {0x80}, 0x00000000},
                 {1, StreamFormat::unsignedBytes, {0xFF}, 0x7F000000},
                 {1, StreamFormat::unsignedBytes, {0x00}, 0x80000000},
                 {1, 0, {0x80}, 0x80000000},
                 {2, bigEndian, {0x12, 0x34}, 0x12340000},
                 {2, 0, {0x34, 0x12}, 0x12340000},
                 {3, bigEndian, {0x12, 0x34, 0x56}, 0x12345600},
                 {3, 0, {0x56, 0x34, 0x12}, 0x12345600},
                 {4, bigEndian, {0x12, 0x34, 0x56, 0x78}, 0x12345678},
                 {4, 0, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
                 {4, bigEndian | StreamFormat::floatSamples, {0x3F, 0x00, 0x00, 0x00}, std::bit_cast<std::uint32_t>(0.5f)},
                 {4, StreamFormat::floatSamples, {0x00, 0x00, 0x00, 0x3F}, std::bit_cast<std::uint32_t>(0.5f)}};
    for (const auto& c : cases)
        EXPECT_EQ(firstValue(pcm, frames(1, c.bytesPerSample, c.flags, c.stored)), c.expected)
            << c.bytesPerSample << " bytes, flags " << c.flags;
}

TEST(PcmDecoder, MonoFillsBothChannelsAndAMissingRightBufferKeepsTheSecondChannel)
{
    PcmDecoder pcm;
    // Little-endian bytes 00 01 are the sample 0x0100, which becomes 0x01000000.
    StoredFrames mono = frames(1, 2, 0, {0x00, 0x01, 0x00, 0x02});
    Bound monoBound(pcm, mono, "PCM", 3);
    std::vector<std::uint32_t> left(2), right(2);
    ASSERT_TRUE(monoBound.decode(left, &right, 0));
    EXPECT_EQ(left, (std::vector<std::uint32_t>{0x01000000, 0x02000000}));
    EXPECT_EQ(right, left);

    StoredFrames stereo = frames(2, 1, StreamFormat::unsignedBytes, {0x81, 0x90, 0x82, 0xA0});
    Bound stereoBound(pcm, stereo, "PCM", 3);
    // With no right buffer, left ends up holding the second channel: 0x90 and 0xA0 less 0x80 are
    // 0x10 and 0x20. Taking the offset off twice would bring back 0x90.
    ASSERT_TRUE(stereoBound.decode(left, nullptr, 0));
    EXPECT_EQ(left, (std::vector<std::uint32_t>{0x10000000, 0x20000000})) << "offset applied once";
}

TEST(PcmDecoder, ShortReadFailsWithSilenceAndTheNextCallSeeks)
{
    PcmDecoder pcm;
    // 20 bytes are 10 mono frames of 16 bits, so a request for 16 comes up six short: frames 0 to
    // 9 are decoded and the others must be zeroed over the filler.
    StoredFrames source = frames(1, 2, 0, std::vector<std::uint8_t>(20, 0x11));
    source.format.frameCount = 16; // the header promises more than is stored
    Bound bound(pcm, source, "PCM", 3);
    std::vector<std::uint32_t> left(16, 0xDEADBEEF);
    EXPECT_FALSE(bound.decode(left, &left, 0));
    EXPECT_EQ(left[9], 0x11110000u);
    EXPECT_EQ(left[10], 0u);
    EXPECT_EQ(left[15], 0u);
    std::vector<std::uint32_t> rest(2);
    // Frame 10 is just where the stored data ran out, so a decoder that trusted its position would
    // not seek. The result is ignored because nothing is stored there; the seek count is what
    // matters.
    bound.decode(rest, &rest, 10);
    EXPECT_EQ(source.seeks, 2) << "a failed call leaves no position to continue from";
}

TEST(PcmDecoder, RangeBeforeFrameZeroIsSilenceAndSuccess)
{
    PcmDecoder pcm;
    StoredFrames source = frames(1, 2, 0, {0x00, 0x7F});
    Bound bound(pcm, source, "PCM", 3);
    std::vector<std::uint32_t> left(3, 0xDEADBEEF);
    EXPECT_TRUE(bound.decode(left, &left, -3));
    EXPECT_EQ(left, (std::vector<std::uint32_t>{0, 0, 0}));
    // Frames -2 and -1 are silence and frame 0 is the stored 0x7F00, so real data must land at
    // index 2.
    EXPECT_TRUE(bound.decode(left, &left, -2));
    EXPECT_EQ(left, (std::vector<std::uint32_t>{0, 0, 0x7F000000}));
}

TEST(PcmDecoder, RefusesOtherDescriptionsAndFramesItCannotRead)
{
    PcmDecoder pcm;
    StoredFrames good = frames(2, 2, 0, std::vector<std::uint8_t>(8));
    EXPECT_TRUE(Bound(pcm, good, "PCM", 3).accepted());
    // A terminating zero counted in the length is accepted; another fourth character is not.
    EXPECT_TRUE(Bound(pcm, good, "PCM\0", 4).accepted());
    EXPECT_FALSE(Bound(pcm, good, "PC", 2).accepted());
    EXPECT_FALSE(Bound(pcm, good, "PCMX", 4).accepted());

    StoredFrames doubles = frames(1, 8, StreamFormat::floatSamples, std::vector<std::uint8_t>(8));
    EXPECT_FALSE(Bound(pcm, doubles, "PCM", 3).accepted()) << "64-bit float";
    // Each copy differs from the accepted format in one field, so a refusal can be put down to
    // that field.
    StoredFrames noChannels = good;
    noChannels.format.channels = 0;
    EXPECT_FALSE(Bound(pcm, noChannels, "PCM", 3).accepted());
    StoredFrames noFrameSize = good;
    noFrameSize.format.bytesPerFrame = 0;
    EXPECT_FALSE(Bound(pcm, noFrameSize, "PCM", 3).accepted());
    StoredFrames frameBelowTwoSamples = good;
    // Two channels of 2 bytes need 4, so a frame of 3 cannot hold them.
    frameBelowTwoSamples.format.bytesPerFrame = 3;
    EXPECT_FALSE(Bound(pcm, frameBelowTwoSamples, "PCM", 3).accepted());
}

TEST(AUDecoder, CurvesReachZeroAndFullScaleAtTheirCodes)
{
    AUDecoder law;
    // The decoder's 32-bit output words carry float bits here, so they are reinterpreted, not
    // converted.
    const auto value = [&](const char* codec, std::uint8_t code) {
        return std::bit_cast<float>(firstValue(law, frames(1, 1, 0, {code}), codec, 4));
    };
    // A-law codes are stored XORed with 0x55: 0xD5 becomes 0x80, positive with magnitude 0, and
    // 0xAA becomes 0xFF, positive full scale. Mu-law codes are stored inverted, so 0xFF is zero
    // and 0x80 is positive full scale.
    EXPECT_EQ(value("ALAW", 0xD5), 0.0f);
    EXPECT_FLOAT_EQ(value("ALAW", 0xAA), 1.0f);
    EXPECT_FLOAT_EQ(value("ALAW", 0x2A), -1.0f);
    EXPECT_EQ(value("ULAW", 0xFF), 0.0f);
    EXPECT_EQ(value("ULAW", 0x80), 1.0f);
    EXPECT_EQ(value("ULAW", 0x00), -1.0f);
}

TEST(AUDecoder, OutputIsFloatAndOtherFormatsAreRefused)
{
    AUDecoder law;
    // The source is marked big-endian to show that the flag does not carry over to the output
    // format.
    StoredFrames stereo = frames(2, 1, bigEndian, {0xD5, 0xAA});
    Bound bound(law, stereo, "ALAW", 4);
    ASSERT_TRUE(bound.accepted());
    EXPECT_EQ(bound.outputFormat().flags, StreamFormat::floatSamples);

    EXPECT_FALSE(Bound(law, stereo, "BLAW", 4).accepted());
    EXPECT_FALSE(Bound(law, stereo, "ALA", 3).accepted());
    StoredFrames wide = frames(1, 2, 0, {0, 0});
    EXPECT_FALSE(Bound(law, wide, "ULAW", 4).accepted());
    StoredFrames floats = frames(1, 1, StreamFormat::floatSamples, {0});
    EXPECT_FALSE(Bound(law, floats, "ULAW", 4).accepted());
    StoredFrames padded = stereo;
    // Two one-byte samples in a 4-byte frame leave padding, which this decoder refuses.
    padded.format.bytesPerFrame = 4;
    EXPECT_FALSE(Bound(law, padded, "ULAW", 4).accepted());
}
