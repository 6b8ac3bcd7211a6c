// The FLAC container over hand-built metadata (for the cases an encoder never writes) and over
// files made by flac.
#include "plugins/demux_flac/FLACContainer.h"
#include "plugins/demux_flac/FlacFrameHeader.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/ContainerFixture.h"
#include "tests/support/OggFixture.h"
#include "tests/support/TagRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace quellor;
using testing::ElementsAre;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Writes the low size bytes of the value, highest first, and drops the rest: 4096 in two bytes is
// 10 00.
void appendBigEndian(Bytes& bytes, std::uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// Only the lengths inside Vorbis comments need this order; the other FLAC metadata numbers are
// big-endian.
void appendLittleEndian(Bytes& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// The defaults describe one second of 16-bit stereo, and a test overrides just the fields it is
// about.
struct StreamInfo
{
    std::uint32_t blockSize = 4096;
    std::uint32_t sampleRate = 44100;
    int channels = 2;
    int bits = 16;
    std::uint64_t totalSamples = 44100;
};

Bytes streamInfoData(const StreamInfo& info)
{
    Bytes data;
    // Equal smallest and largest block sizes mean fixed blocking. The two frame sizes after them
    // are 0, which stands for unknown.
    appendBigEndian(data, info.blockSize, 2);
    appendBigEndian(data, info.blockSize, 2);
    appendBigEndian(data, 0, 3);
    appendBigEndian(data, 0, 3);
    // Eight bytes hold 20 bits of sample rate, 3 of channels less one, 5 of bits less one and 36
    // of total samples. A total of 2^36 or more would spill into the sample size.
    appendBigEndian(data,
                    std::uint64_t(info.sampleRate) << 44 | std::uint64_t(info.channels - 1) << 41 |
                        std::uint64_t(info.bits - 1) << 36 | info.totalSamples,
                    8);
    data.resize(34); // the MD5 signature, zero
    return data;
}

Bytes block(int type, const Bytes& data, bool last = false)
{
    // The top bit marks the last metadata block and the other seven hold the type, so a final
    // STREAMINFO of 34 bytes starts 80 00 00 22. The caller has to mark the last block itself.
    Bytes bytes{std::uint8_t((last ? 0x80 : 0) | type)};
    appendBigEndian(bytes, data.size(), 3);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes flacFile(const std::vector<Bytes>& blocks, std::size_t audioBytes = 64)
{
    Bytes bytes{'f', 'L', 'a', 'C'};
    for (const Bytes& each : blocks)
        bytes.insert(bytes.end(), each.begin(), each.end());
    // The audio is zero bytes without a frame header in them, enough for tests that look only at
    // metadata and lengths.
    bytes.resize(bytes.size() + audioBytes);
    return bytes;
}

Bytes comments(const std::vector<std::string>& texts)
{
    Bytes data;
    // The vendor text comes first with its own length, here 6, and then the number of comments.
    appendLittleEndian(data, 6, 4);
    data.insert(data.end(), {'v', 'e', 'n', 'd', 'o', 'r'});
    appendLittleEndian(data, texts.size(), 4);
    for (const std::string& text : texts)
    {
        appendLittleEndian(data, text.size(), 4);
        data.insert(data.end(), text.begin(), text.end());
    }
    return data;
}

// Each point takes 18 bytes: first sample, offset from the first audio frame, and samples in the
// frame.
Bytes seekTable(const std::vector<std::array<std::uint64_t, 3>>& points)
{
    Bytes data;
    for (const auto& [sample, offset, frameSamples] : points)
    {
        appendBigEndian(data, sample, 8);
        appendBigEndian(data, offset, 8);
        appendBigEndian(data, frameSamples, 2);
    }
    return data;
}

// A frame header of a fixed-blocking stream with a one-byte frame number and its CRC-8.
Bytes frameHeader(std::uint8_t frameNumber, std::uint8_t blockSizeCode, std::uint8_t sampleRateCode)
{
    // The header is five bytes and the CRC, hence the length of 6 that the tests pass. 0x18 means
    // two independent channels of 16 bits, as in the StreamInfo defaults. The frame number must
    // stay below 128, since larger ones take more than one byte.
    Bytes header{0xFF, 0xF8, std::uint8_t(blockSizeCode << 4 | sampleRateCode), 0x18, frameNumber};
    header.push_back(flacCrc8(header.data(), int(header.size())));
    return header;
}

juce::File homeFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

class FLACContainerTest : public ContainerFixture<FLACContainer, FlacInstance>
{
protected:
    FlacInstance* openFile(const FlacFixture& fixture) { return open(fileBytes(makeFlacFile(homeFolder(), fixture))); }
};
} // namespace

TEST_F(FLACContainerTest, StreamInfoBecomesTheFormatAndItsSignatureIsSkipped)
{
    // Read as 32 bits only, this total would come out as 5.
    const std::uint64_t total = (std::uint64_t(1) << 35) + 5; // needs the 36-bit field
    const Bytes bytes = flacFile({block(0, streamInfoData({4096, 96000, 6, 24, total}), true)}, 1000);
    FlacInstance* opened = open(bytes);
    ASSERT_NE(opened, nullptr);
    StreamFormat format;
    plugin.getFormat(instance, &format);
    EXPECT_EQ(format.frameCount, std::int64_t(total));
    EXPECT_EQ(format.nominalFrameCount, std::int64_t(total));
    EXPECT_EQ(format.sampleRate, 96000.0f);
    EXPECT_EQ(format.channels, 6);
    EXPECT_EQ(format.bitsPerSample, 24);
    EXPECT_EQ(format.framesPerPacket, 4096u);
    EXPECT_EQ(format.byteLength, bytes.size());
    // The marker takes 4 bytes, the block header 4 and STREAMINFO 34, so audio starts at 42. The
    // bit rate below counts only the 1000 bytes after that, not the whole file.
    EXPECT_EQ(opened->audioStart, 4 + 4 + 34);
    EXPECT_FLOAT_EQ(format.bitRate, float(1000.0 * 96000 * 8 / double(total)));
}

TEST_F(FLACContainerTest, UnknownTotalGivesNoBitRateInsteadOfDividingByZero)
{
    ASSERT_NE(open(flacFile({block(0, streamInfoData({.totalSamples = 0}), true)})), nullptr);
    StreamFormat format;
    plugin.getFormat(instance, &format);
    EXPECT_EQ(format.frameCount, 0);
    EXPECT_EQ(format.bitRate, 0.0f);
}

TEST_F(FLACContainerTest, VorbisCommentsAreSplitAtTheirFirstEqualsSign)
{
    TagRecorder tags;
    // Only two of the four survive: NOEQUALS has no separator, and TITLE= with 1018 letters is
    // exactly 1024 bytes long. In GENRE=a=b the second sign belongs to the value.
    const Bytes data = comments({"ARTIST=Abbamix", "NOEQUALS", "TITLE=" + std::string(1018, 'x'), "GENRE=a=b"});
    ASSERT_NE(open(flacFile({block(0, streamInfoData({})), block(4, data, true)}), &tags), nullptr);
    EXPECT_THAT(tags.tags, ElementsAre("3:ARTIST=Abbamix", "3:GENRE=a=b")) << "a comment of 1024 bytes is skipped";
}

TEST_F(FLACContainerTest, SeekTableStopsAtThePointThatBreaksItsOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<std::uint64_t, 3>> points;
        std::vector<std::int64_t> samples;
    };
    // A sample number of all ones marks an unused point. The table ends there, so the valid point
    // at 8192 after it is not taken either.
    const std::uint64_t placeholder = ~std::uint64_t(0);
    const Case cases[] = {
        {"repeated offset", {{0, 0, 4096}, {4096, 100, 4096}, {8192, 100, 4096}}, {0, 4096}},
        {"placeholder", {{0, 0, 4096}, {placeholder, 0, 0}, {8192, 200, 4096}}, {0}},
        {"frame size other than the block size", {{0, 0, 4096}, {4096, 100, 1152}}, {0}},
        {"samples going back", {{0, 0, 4096}, {8192, 100, 4096}, {4096, 200, 4096}}, {0, 8192}},
        {"offset beyond the file", {{0, 0, 4096}, {4096, 1u << 30, 4096}}, {0}},
    };
    for (const Case& test : cases)
    {
        FlacInstance* opened = open(flacFile({block(0, streamInfoData({})), block(3, seekTable(test.points), true)}, 500));
        ASSERT_NE(opened, nullptr) << test.name;
        EXPECT_EQ(opened->sampleIndex, test.samples) << test.name;
        // Each case opens a file of its own, so the instance of the last one is closed and
        // forgotten first.
        plugin.close(instance);
        instance = nullptr;
    }
}

TEST_F(FLACContainerTest, FrameHeaderCheckTakesOnlyConsistentHeaders)
{
    const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(flacCrc8(check, 9), 0xF4) << "the CRC-8 check value of polynomial 0x07";

    FlacInstance* opened = open(flacFile({block(0, streamInfoData({}), true)}));
    ASSERT_NE(opened, nullptr);
    // Block size code 12 is 4096, sample rate code 9 is 44100 Hz.
    EXPECT_EQ(acceptFlacFrameHeader(*opened, frameHeader(0, 12, 9).data(), 6), 6);
    // Stands for frame 0 being indexed, so that the next header has to be frame 1, starting at
    // sample 4096.
    opened->sampleIndex.push_back(0);
    EXPECT_EQ(acceptFlacFrameHeader(*opened, frameHeader(2, 12, 9).data(), 6), 0) << "frame 1 is missing";
    EXPECT_EQ(acceptFlacFrameHeader(*opened, frameHeader(1, 12, 0).data(), 6), 0) << "rate left to STREAMINFO";
    EXPECT_EQ(acceptFlacFrameHeader(*opened, frameHeader(1, 12, 10).data(), 6), 0) << "48000 Hz";
    EXPECT_EQ(acceptFlacFrameHeader(*opened, frameHeader(1, 11, 9).data(), 6), 0) << "2048 before the last frame";
    Bytes badCrc = frameHeader(1, 12, 9);
    // Adding one always changes the byte, even when it wraps from 255 to 0, so the CRC cannot
    // match.
    ++badCrc.back();
    EXPECT_EQ(acceptFlacFrameHeader(*opened, badCrc.data(), 6), 0);
    EXPECT_EQ(acceptFlacFrameHeader(*opened, frameHeader(1, 12, 9).data(), 5), 0) << "CRC byte not at hand";
    // The header refused above with 5 bytes passes with 6, which also shows that the refusals left
    // the expected frame unchanged.
    EXPECT_EQ(acceptFlacFrameHeader(*opened, frameHeader(1, 12, 9).data(), 6), 6);
    EXPECT_EQ(opened->lastFrameSample, 4096);
}

TEST_F(FLACContainerTest, ExactPreparationIndexesEveryFrameInSlicesOf40)
{
    FlacInstance* opened = openFile({16, 1, 8000, 6.0, {"--no-seektable", "-b", "576"}});
    ASSERT_NE(opened, nullptr);
    // 48000 samples in blocks of 576 make 83 full frames and a short one; at 40 frames a step that
    // is 40, 40 and 4.
    EXPECT_EQ(prepare(true), 3) << "84 frames";
    EXPECT_TRUE(opened->indexed);
    EXPECT_EQ(opened->sampleIndex.size(), 84u);
    EXPECT_THAT(host.lines, ElementsAre(L"FLAC file: 0:06 1 channels"));
    StreamFormat format;
    plugin.getFormat(instance, &format);
    EXPECT_EQ(format.frameCount, 48000);

    // One-packet reads deliver one frame each, and the byte range of a frame is that frame.
    plugin.seek(instance, 576 * 10 + 3, 0);
    std::uint8_t buffer[65536];
    EXPECT_EQ(plugin.read(instance, buffer, sizeof buffer, true), opened->offsetIndex[11] - opened->offsetIndex[10]);
    EXPECT_EQ(plugin.read(instance, buffer, sizeof buffer, true), opened->offsetIndex[12] - opened->offsetIndex[11]);
    std::uint64_t start = 0, end = 0;
    // The 576 samples from 5763 on run to 6338. Frame 11 starts at 6336, so the range takes in two
    // frames and ends where frame 12 begins.
    plugin.getByteRange(instance, 576 * 10 + 3, 576, &start, &end);
    EXPECT_EQ(start, std::uint64_t(opened->offsetIndex[10]));
    EXPECT_EQ(end, std::uint64_t(opened->offsetIndex[12]));
}

TEST_F(FLACContainerTest, QuickPreparationAssumesTheLengthAndSeeksExtendTheIndex)
{
    FlacInstance* opened = openFile({16, 1, 8000, 6.0, {"--no-seektable", "-b", "576"}});
    ASSERT_NE(opened, nullptr);
    // One step indexes 40 of the 84 frames, and the length is taken from STREAMINFO, hence
    // "assumed" in the log.
    EXPECT_EQ(prepare(false), 1);
    EXPECT_FALSE(opened->indexed);
    EXPECT_EQ(opened->sampleIndex.size(), 40u);
    EXPECT_THAT(host.lines, ElementsAre(L"FLAC file: 0:06 (assumed) 1 channels"));

    // Frame 81 starts at 81 * 576 = 46656, so seek returns 344, the distance from the start of
    // that frame to the one asked for. The 40 indexed frames do not reach that far, so the seek
    // itself has to scan on.
    EXPECT_EQ(plugin.seek(instance, 47000, 0), 47000 - 81 * 576);
    EXPECT_EQ(opened->sampleIndex.back(), 82 * 576) << "scanned one frame past the one holding the frame";
    EXPECT_EQ(reader->getPosition(), opened->offsetIndex[81]);
}

// 41 frames of 192 samples and a last one of 128, the total field (bytes 22 to 25) damaged to
// 2^31 - 1 samples: more frames than one quick scan step takes, and a short last frame.
TEST_F(FLACContainerTest, DamagedTotalGivesWayToTheFramesInTheFile)
{
    for (const bool exact : {false, true})
    {
        Bytes bytes = fileBytes(makeFlacFile(homeFolder(), {16, 1, 8000, 1.0, {"--no-seektable", "-b", "192"}}));
        ASSERT_GT(bytes.size(), 26u);
        // These are the low 32 bits of the 36-bit total; the high four sit in byte 21 and are
        // already 0 for a stream this short.
        std::copy_n(std::array<std::uint8_t, 4>{0x7F, 0xFF, 0xFF, 0xFF}.begin(), 4, bytes.begin() + 22);
        FlacInstance* opened = open(bytes);
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(opened->format.frameCount, 0x7FFFFFFF);
        prepare(exact);
        StreamFormat format;
        plugin.getFormat(instance, &format);
        // 41 * 192 + 128 = 8000, the count of samples really in the file, must replace the damaged
        // total in both ways of preparing.
        EXPECT_EQ(format.frameCount, 8000) << (exact ? "exact" : "quick");
        if (exact)
        {
            EXPECT_EQ(opened->sampleIndex.back(), 41 * 192) << "the short last frame is indexed";
        }
        plugin.close(instance);
        instance = nullptr;
    }
}

TEST_F(FLACContainerTest, StreamWithoutTotalIsScannedEvenWhenPreparedQuickly)
{
    FlacInstance* opened = open(fileBytes(makeStreamedFlacFile(homeFolder(), {16, 1, 8000, 6.0, {"-b", "576"}})));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->minFrameSize, 0u) << "an encoder writing to a pipe cannot fill it in";
    // Without a total there is no length to assume, so even quick preparation goes through all 84
    // frames in three steps.
    EXPECT_EQ(prepare(false), 3);
    EXPECT_TRUE(opened->indexed);
    StreamFormat format;
    plugin.getFormat(instance, &format);
    EXPECT_EQ(format.frameCount, 48000);
    // The bit rate needs the total, so it can be given only once the scan has counted the samples.
    EXPECT_GT(format.bitRate, 0.0f);
    EXPECT_THAT(host.lines, ElementsAre(L"FLAC file: 0:06 1 channels"));
}

TEST_F(FLACContainerTest, DenseSeekTableSparesTheScan)
{
    FlacInstance* opened = openFile({16, 2, 44100, 1.0, {"-S", "100x"}});
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(prepare(false), 1);
    EXPECT_TRUE(opened->indexed);
    // 44100 samples make ten frames of 4096 and a last one of 3140. A point whose frame size
    // differs from the block size stops the table, which leaves ten.
    EXPECT_EQ(opened->sampleIndex.size(), 10u) << "the last frame is shorter, so its point ends the table";
    EXPECT_EQ(opened->offsetIndex.front(), opened->audioStart);
    StreamFormat format;
    plugin.getFormat(instance, &format);
    EXPECT_EQ(format.framesPerPacket, 0u);
    EXPECT_EQ(format.frameCount, 44100);
}

TEST_F(FLACContainerTest, CodecDescriptionIsUpTo256BytesFromTheMarker)
{
    // This file has 42 + 1000 bytes and is cut at 256; the second one has 42 + 20 = 62 and is
    // handed over whole.
    ASSERT_NE(open(flacFile({block(0, streamInfoData({}), true)}, 1000)), nullptr);
    plugin.createDecoder(&host, instance, 0, nullptr);
    EXPECT_EQ(host.description.size(), 256u);
    plugin.close(instance);

    const Bytes shortFile = flacFile({block(0, streamInfoData({}), true)}, 20);
    ASSERT_NE(open(shortFile), nullptr);
    plugin.createDecoder(&host, instance, 0, nullptr);
    EXPECT_EQ(host.description, shortFile);
}
