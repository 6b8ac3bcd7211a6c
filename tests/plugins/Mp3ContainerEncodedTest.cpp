// The MPEG audio frame stream container over files made by lame and twolame, judged by ffprobe's
// packet list (positions and sizes) and by the number of samples mpg123 decodes.
#include "tests/plugins/mp3/Mp3ContainerHarness.h"
#include "tests/support/FileBytes.h"

using namespace quellor;

namespace
{
// Encodes three seconds with each row's options, opens the file in the container and compares the
// result with other tools: mpg123 gives the number of samples, ffprobe the position and size of
// each packet. A row holds the encoder options together with the format and the kind of index
// expected from them. The order is open, prepareFully, checks of format and index, then a seek to
// 0 before the packets are read, since reads continue from the current position.
struct Encoding
{
    const char* name;
    bool twolame;
    std::vector<std::string> options;
    // Also passed to the encoder helpers and to mpg123FrameCount, so it shapes the input as well
    // as the expectation.
    int channels;
    float sampleRate;
    std::uint32_t framesPerPacket;
    bool cbr; // every frame of one length, so the index keeps one entry
};

// The last column follows from the frame length. Layer III at 128 kbit/s and 48 kHz gives 144 *
// 128000 / 48000 = 384 bytes exactly; at 44.1 kHz it gives 417.96, so padded frames of 418 bytes
// mix with 417 and the index must keep each position. The unpadded layer II row stays constant
// even at 44.1 kHz.
const Encoding encodings[] = {
    {"MPEG 1 layer III 128 kbit/s at 48 kHz", false, {"-b", "128", "--resample", "48"}, 2, 48000, 1152, true},
    {"MPEG 1 layer III CBR at 44.1 kHz, padded", false, {"-b", "128"}, 2, 44100, 1152, false},
    {"MPEG 1 layer III without the Info frame", false, {"-t", "-b", "128", "--resample", "32"}, 2, 32000, 1152, true},
    {"MPEG 1 layer III VBR", false, {"-V", "2"}, 2, 44100, 1152, false},
    {"MPEG 1 layer III ABR", false, {"--abr", "160"}, 2, 44100, 1152, false},
    {"MPEG 1 layer III with CRC", false, {"-p", "-b", "192", "--resample", "48"}, 2, 48000, 1152, true},
    {"MPEG 1 layer III mono", false, {"-m", "m", "-b", "64", "--resample", "48"}, 1, 48000, 1152, true},
    {"MPEG 2 layer III at 24 kHz", false, {"-b", "64", "--resample", "24"}, 2, 24000, 576, true},
    {"MPEG 2 layer III VBR at 22.05 kHz", false, {"-V", "4", "--resample", "22.05"}, 2, 22050, 576, false},
    {"MPEG 2.5 layer III at 8 kHz", false, {"-b", "32", "--resample", "8"}, 2, 8000, 576, true},
    {"MPEG 2.5 layer III VBR at 11.025 kHz", false, {"-V", "5", "--resample", "11.025"}, 1, 11025, 576, false},
    {"MPEG 1 layer II", true, {"-b", "192"}, 2, 44100, 1152, true},
    {"MPEG 1 layer II mono, padded", true, {"-b", "96", "-m", "m", "--padding"}, 1, 44100, 1152, false},
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Encoding& encoding, std::ostream* out)
{
    *out << encoding.name;
}

class Mp3ContainerEncoded : public Mp3ContainerHarness, public testing::WithParamInterface<Encoding>
{
};

using Mp3ContainerFreeFormat = Mp3ContainerHarness;
} // namespace

TEST_P(Mp3ContainerEncoded, IndexesTheAudioFramesThatFfprobeAndMpg123See)
{
    const Encoding& encoding = GetParam();
    const juce::File file = encoding.twolame ? encodeWithTwolame(encoding.options, 3.0, encoding.channels)
                                             : encodeWithLame(encoding.options, 3.0, encoding.channels);
    ASSERT_TRUE(file.existsAsFile());
    ASSERT_NE(open(fileBytes(file)), nullptr);
    prepareFully();

    const StreamFormat stream = format();
    EXPECT_EQ(stream.sampleRate, encoding.sampleRate);
    EXPECT_EQ(stream.channels, encoding.channels);
    EXPECT_EQ(stream.framesPerPacket, encoding.framesPerPacket);
    EXPECT_EQ(index().isCbr(), encoding.cbr);
    EXPECT_EQ(stream.frameCount, mpg123FrameCount(file, encoding.channels));

    const std::vector<ReferencePacket> reference = ffprobePackets(file);
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(index().frameIndex.front(), reference.front().position) << "header frames are not audio";
    // Header frames and trailing data must add nothing: 100 packets of 1152 are exactly 115200
    // frames.
    EXPECT_EQ(stream.frameCount, std::int64_t(reference.size() * encoding.framesPerPacket));
    mp3.seek(instance, 0, 0);
    // Compares count, order, positions and sizes at once.
    EXPECT_EQ(readPackets(), reference);
}

INSTANTIATE_TEST_SUITE_P(Encoders, Mp3ContainerEncoded, testing::ValuesIn(encodings),
                         [](const testing::TestParamInfo<Encoding>& info) { return std::to_string(info.index); });

// ffprobe misreads free-format streams, so mpg123 alone judges the frame count here.
TEST_F(Mp3ContainerFreeFormat, LameFilesAreServedFrameByFrame)
{
    const juce::File file = encodeWithLame({"--freeformat", "-b", "320"}, 3.0);
    ASSERT_TRUE(file.existsAsFile());
    ASSERT_NE(open(fileBytes(file)), nullptr);
    prepareFully();
    // At 44.1 kHz, 320 kbit/s comes to 144 * 320000 / 44100 = 1044.9 bytes, hence the lower limit
    // of 1000.
    EXPECT_GT(index().freeFormatLength, 1000u);
    EXPECT_EQ(format().frameCount, mpg123FrameCount(file, 2));
    mp3.seek(instance, 0, 0);
    const std::vector<ReferencePacket> packets = readPackets();
    ASSERT_EQ(std::int64_t(packets.size()) * 1152, format().frameCount);
    for (const ReferencePacket& packet : packets)
    {
        EXPECT_EQ(reader->bytes[std::size_t(packet.position)], 0xff) << packet.position;
        // One byte over the measured length is the padding byte; the signed subtraction lets a
        // shorter packet pass.
        EXPECT_LE(packet.size - std::int64_t(index().freeFormatLength), 1) << packet.position;
    }
}
