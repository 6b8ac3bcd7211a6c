// The AIFF, SND and WAV containers over file images in memory: the formats they report, their
// log lines, and the frame arithmetic of seek and getByteRange.
#include "plugins/demux_aiff/AiffContainer.h"
#include "plugins/demux_snd/SndContainer.h"
#include "plugins/demux_wav/WavContainer.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/RecordingHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


using namespace quellor;
using testing::ElementsAre;

namespace
{

// An opened container instance over an image, closed with the scope.
struct Opened
{
    // The open happens in the body, not the initializer list, because it needs the reader, host
    // and tags, which must be constructed first. A refused open leaves instance null.
    Opened(ContainerPlugin& plugin, const ByteWriter& image) : plugin(plugin), reader(image.bytes)
    {
        instance = plugin.open(&host, &reader, &tags);
    }
    ~Opened()
    {
        if (instance != nullptr)
            plugin.close(instance);
    }
    StreamFormat format()
    {
        // The zeroed start makes a field that getFormat leaves alone read as 0.
        StreamFormat format{};
        plugin.getFormat(instance, &format);
        return format;
    }

    ContainerPlugin& plugin;
    MemoryReader reader;
    RecordingHost host;
    TagRecorder tags;
    void* instance = nullptr;
};

// The fixed header is 44 bytes (12 RIFF, 24 fmt, 8 data header), so samples begin at offset 44.
// riffSizeExtra overstates the RIFF size, and statedData may differ from dataBytes, to imitate a
// truncated file.
ByteWriter wav(int tag, int channels, int bits, std::uint32_t riffSizeExtra, std::size_t dataBytes,
               std::uint32_t statedData)
{
    // Bits round up to whole bytes per sample: 2 channels of 16 bits give 4.
    const int blockAlign = channels * ((bits + 7) / 8);
    ByteWriter image;
    image.text("RIFF").le(4 + 24 + 8 + dataBytes + riffSizeExtra, 4).text("WAVE");
    image.text("fmt ").le(16, 4).le(std::uint64_t(tag), 2).le(std::uint64_t(channels), 2).le(44100, 4);
    image.le(44100u * std::uint32_t(blockAlign), 4).le(std::uint64_t(blockAlign), 2).le(std::uint64_t(bits), 2);
    image.text("data").le(statedData, 4).zeros(dataBytes);
    return image;
}

// The compression type must have four characters, since the COMM size of 22 counts them. With two
// channels the sound size is always even, so SSND needs no pad byte.
ByteWriter aifc(const std::string& compression, int bits, std::uint32_t frames)
{
    const std::size_t soundBytes = std::size_t(frames) * 2 * std::size_t((bits + 7) / 8);
    ByteWriter image;
    image.text("FORM").be(4 + 30 + 16 + soundBytes, 4).text("AIFC");
    image.text("COMM").be(22, 4).be(2, 2).be(frames, 4).be(std::uint64_t(bits), 2);
    // An 80-bit extended float: exponent 0x400E less the bias 16383 is 15, which makes the top 16
    // mantissa bits, 0xAC44, the integer part.
    image.be(0x400E, 2).be(0xAC44000000000000ull, 8).text(compression); // 44100 Hz
    image.text("SSND").be(8 + soundBytes, 4).be(0, 4).be(0, 4).zeros(soundBytes);
    return image;
}

// The magic and five 32-bit fields make 24 bytes, which is also the first field, the data offset.
// The magic alone picks the byte order of the fields; the rest is 8000 Hz stereo.
ByteWriter snd(const std::string& magic, std::uint32_t encoding, std::size_t dataBytes)
{
    ByteWriter image;
    image.text(magic);
    const bool little = magic == "dns.";
    for (const std::uint32_t field : {24u, std::uint32_t(dataBytes), encoding, 8000u, 2u})
        little ? image.le(field, 4) : image.be(field, 4);
    return image.zeros(dataBytes);
}
} // namespace

TEST(PcmContainers, DescribeThemselvesWithTheirExtensionsAndProbeFlags)
{
    AiffContainer aiff;
    SndContainer snd;
    WavContainer wav;
    ContainerInfo info{};
    EXPECT_EQ(aiff.getInfo(&info), 2);
    EXPECT_STREQ(info.shortName, L"AIFF");
    EXPECT_THAT(std::vector<std::wstring>(info.extensions, info.extensions + info.extensionCount),
                ElementsAre(L"aiff", L"aif", L"aifc", L"ief"));
    // The same info is reused, so this call must replace the four extensions left by the AIFF
    // container with its own two.
    EXPECT_EQ(snd.getInfo(&info), 2);
    EXPECT_THAT(std::vector<std::wstring>(info.extensions, info.extensions + info.extensionCount),
                ElementsAre(L"snd", L"au"));
    // A null info is allowed and still yields the return value.
    EXPECT_EQ(wav.getInfo(nullptr), 3);
    wav.getInfo(&info);
    EXPECT_STREQ(info.description, L"WAV container plugin by Zembra AB");
}

TEST(WavContainer, RiffSizeBeyondTheFileIsLoggedAndStillOpens)
{
    WavContainer plugin;
    // 176400 data bytes at 4 per frame are 44100 frames, one second. The 100 extra bytes exist
    // only in the RIFF size, so the frame count is unaffected.
    Opened opened(plugin, wav(1, 2, 16, 100, 44100 * 4, 44100 * 4));
    ASSERT_NE(opened.instance, nullptr);
    EXPECT_THAT(opened.host.lines,
                ElementsAre(L"RIFF WAVE file 100 bytes short", L"RIFF WAVE file: 0:01 2 channels 16 bits"));
    EXPECT_EQ(opened.format().frameCount, 44100);
}

TEST(WavContainer, DataCutShortLogsTheMissingSamplesAndKeepsTheStatedCount)
{
    WavContainer plugin;
    // The data chunk states 500 bytes, 125 frames, but 400 bytes, 100 frames, are there. The RIFF
    // size matches the real file, so the missing samples are the first thing logged.
    Opened opened(plugin, wav(1, 2, 16, 0, 400, 500));
    ASSERT_NE(opened.instance, nullptr);
    EXPECT_EQ(opened.host.lines.at(0), L"RIFF WAVE file 25 samples short");
    const StreamFormat format = opened.format();
    EXPECT_EQ(format.frameCount, 100);
    EXPECT_EQ(format.nominalFrameCount, 125);
    std::uint64_t start = 0, end = 0;
    // Frames 90 to 109 would span bytes 360 to 440 of the data; the end stops at 400, where the
    // data does.
    plugin.getByteRange(opened.instance, 90, 20, &start, &end);
    EXPECT_EQ(start, 44u + 360);
    EXPECT_EQ(end, 44u + 400) << "cut to the data end";
}

TEST(WavContainer, FlagsMarkUnsignedBytesAndFloatsOnly)
{
    WavContainer plugin;
    // The temporary Opened lives until the end of the statement, and format() returns a copy, so
    // the instance is closed after its format is read.
    EXPECT_EQ(Opened(plugin, wav(1, 1, 8, 0, 100, 100)).format().flags, StreamFormat::unsignedBytes);
    EXPECT_EQ(Opened(plugin, wav(1, 1, 16, 0, 100, 100)).format().flags, 0u);
    EXPECT_EQ(Opened(plugin, wav(3, 1, 32, 0, 100, 100)).format().flags, StreamFormat::floatSamples);
    // Tag 6 is A-law: 8 bits wide like the first case, yet not marked as unsigned bytes.
    const StreamFormat format = Opened(plugin, wav(6, 2, 8, 0, 100, 100)).format();
    EXPECT_EQ(format.flags, 0u);
    EXPECT_EQ(format.byteLength, 0u);
    EXPECT_EQ(format.bitRate, 2 * 44100 * 8);
}

TEST(AiffContainer, CompressionTypesSetByteOrderFloatAndCompanding)
{
    AiffContainer plugin;
    EXPECT_EQ(Opened(plugin, aifc("sowt", 16, 10)).format().flags, 0u);
    EXPECT_EQ(Opened(plugin, aifc("twos", 16, 10)).format().flags, StreamFormat::bigEndianSamples);
    // fl32 is big-endian float, so two flag bits are expected together.
    EXPECT_EQ(Opened(plugin, aifc("fl32", 32, 10)).format().flags, 6u);
    // Kept as a named object because its host and instance are used again below. The file states 8
    // bits, but the companded format reports 0 bits per sample, while sizes still count one byte
    // per sample: 10 frames of 2 bytes are 20.
    Opened law(plugin, aifc("ulaw", 8, 10));
    const StreamFormat format = law.format();
    EXPECT_EQ(format.bitsPerSample, 0);
    EXPECT_EQ(format.bytesPerFrame, 2);
    EXPECT_EQ(format.byteLength, 20u);
    EXPECT_EQ(law.host.lines, std::vector<std::wstring>{L"AIFF file: 0:00 2 channels 0 bits"});
    void* decoder = nullptr;
    plugin.createDecoder(&law.host, law.instance, 0, &decoder);
    // The codec description is upper case although the file's compression type is lower case;
    // AUDecoder is opened with this same spelling.
    EXPECT_EQ(law.host.description, (std::vector<std::uint8_t>{'U', 'L', 'A', 'W'}));
}

TEST(SndContainer, ByteOrderFollowsTheMagic)
{
    SndContainer plugin;
    // Encoding 3 is 16-bit linear PCM, so 400 bytes of stereo make 100 frames, well under a second
    // at 8000 Hz.
    Opened little(plugin, snd("dns.", 3, 400));
    EXPECT_EQ(little.format().flags, 0u);
    EXPECT_EQ(little.format().bytesPerFrame, 4);
    EXPECT_EQ(little.format().frameCount, 100);
    EXPECT_EQ(little.host.lines, std::vector<std::wstring>{L"SUN AU/SND file: 0:00 2 channels 16 bits"});
    EXPECT_EQ(Opened(plugin, snd(".snd", 3, 400)).format().flags, StreamFormat::bigEndianSamples);
    EXPECT_EQ(Opened(plugin, snd(".snd", 6, 400)).format().flags, 6u);
}

TEST(SndContainer, SeekPositionsAtTheFrameAndReturnsThePrerollTaken)
{
    SndContainer plugin;
    Opened opened(plugin, snd(".snd", 3, 400));
    EXPECT_EQ(plugin.seek(opened.instance, 10, 0), 0);
    EXPECT_EQ(opened.reader.getPosition(), 24 + 40);
    // A preroll of 3 lands on frame 7, 7 * 4 = 28 bytes into the data, and the return value tells
    // the caller how many frames come before the one asked for.
    EXPECT_EQ(plugin.seek(opened.instance, 10, 3), 3);
    EXPECT_EQ(opened.reader.getPosition(), 24 + 28);
    std::uint8_t packet[16];
    // The buffer has room for four frames, so the 4 bytes returned come from the one-packet
    // argument and not from the size.
    EXPECT_EQ(plugin.read(opened.instance, packet, sizeof packet, true), 4) << "one packet is one frame";
}
