// The MPEG audio frame stream container over streams built frame by frame: the cases of
// synchronisation, header frames, end markers and packet positions that an encoder never writes.
#include "tests/plugins/mp3/Mp3ContainerHarness.h"
#include "tests/plugins/mp3/SyntheticFrames.h"

#include <gmock/gmock.h>

using namespace quellor;
using testing::ElementsAre;

namespace
{
// Builds streams from synthetic frames whose lengths are known, so expected positions, sizes and
// frame counts can be worked out by hand. Most tests open the bytes, run prepareFully to complete
// the index, and then check the index, the format, or the results of seeks, ranges and reads. Many
// run twice, over equal frames of 384 bytes and over frames alternating between 384 and 385,
// because the container computes positions for the first kind and looks them up for the second.
// This constant is the length of an MPEG 1 layer III frame in samples.
constexpr std::int64_t framesPerPacket = 1152;

class Mp3ContainerStream : public Mp3ContainerHarness
{
protected:
    // Start of every frame of repeatFrame(count) or alternatingFrames(count).
    static std::vector<std::int64_t> framePositions(int count, bool alternating)
    {
        // Alternating frames start at 0, 384, 769, 1153 and so on: frame i lies at 384 * i + i /
        // 2, as each odd frame is one byte longer.
        std::vector<std::int64_t> positions;
        std::int64_t position = 0;
        for (int i = 0; i < count; ++i)
        {
            positions.push_back(position);
            position += std::int64_t(cbrLength) + (alternating ? i % 2 : 0);
        }
        return positions;
    }
};

// A Xing or Info frame of a stream of header's class: the marker after the side information,
// then fields no sane encoder writes.
Bytes xingFrame(const char* marker, std::uint32_t header, std::size_t sideInfo)
{
    Bytes bytes = frame(header, cbrLength);
    // The pairs are value and width: flags saying that all four optional fields follow, a frame
    // count of 0 and the largest byte count.
    writeAt(bytes, 4 + sideInfo, marker, {{0x0f, 4}, {0, 4}, {0xffffffff, 4}});
    // Marker, flags and two counts take 16 bytes, so with 32 bytes of side information the 100
    // table bytes begin at 52, well inside the 384-byte frame.
    const auto table = bytes.begin() + std::ptrdiff_t(4 + sideInfo + 16);
    std::fill(table, table + 100, 0xff);
    return bytes;
}

Bytes vbriFrame()
{
    Bytes bytes = frame(cbrHeader, cbrLength);
    // VBRI sits 32 bytes after the header whatever the channel mode, which is why no side
    // information size is passed in. Entry count and entry size are both 65535, claiming a table
    // of nearly 4 GiB inside a 384-byte frame.
    return writeAt(bytes, 36, "VBRI",
                   {{1, 2}, {0, 2}, {0, 2}, {0xffffffff, 4}, {0, 4}, {0xffff, 2}, {0xffff, 2}, {0xffff, 2}, {0xffff, 2}});
}
} // namespace

TEST_F(Mp3ContainerStream, NineFramesAreRefusedTenAreOpenedWithTenIndexed)
{
    EXPECT_EQ(open(repeatFrame(9)), nullptr);
    // Ten is the lowest count that opens; with 30 frames at hand, opening still stops indexing at
    // ten.
    ASSERT_NE(open(repeatFrame(10)), nullptr);
    ASSERT_NE(open(repeatFrame(30)), nullptr);
    EXPECT_EQ(index().frameIndex.size(), 10u) << "the rest waits for prepareStream";
    EXPECT_EQ(mp3.getStreamCount(&host, instance, nullptr), 1);
}

TEST_F(Mp3ContainerStream, XingInfoAndVbriFramesAreNotAudioWhateverTheirFieldsClaim)
{
    const struct Case
    {
        const char* name;
        Bytes headerFrame;
        std::uint32_t audioHeader;
    } cases[] = {{"Xing with a frame count of 0 and a wild table", xingFrame("Xing", cbrHeader, 32), cbrHeader},
                 {"Info", xingFrame("Info", cbrHeader, 32), cbrHeader},
                 {"Xing after a mono stream's 17 bytes of side information", xingFrame("Xing", monoHeader, 17),
                  monoHeader},
                 {"VBRI with tables of 65535 entries", vbriFrame(), cbrHeader}};
    for (const Case& c : cases)
    {
        ASSERT_NE(open(concat({c.headerFrame, repeatFrame(20, c.audioHeader)})), nullptr) << c.name;
        prepareFully();
        // The first audio frame starts right after the 384-byte header frame, and one entry is
        // enough for equal frames.
        EXPECT_THAT(index().frameIndex, ElementsAre(std::int64_t(cbrLength))) << c.name;
        EXPECT_TRUE(index().isCbr()) << c.name;
        EXPECT_EQ(format().frameCount, 20 * framesPerPacket) << c.name;
    }
}

TEST_F(Mp3ContainerStream, UpToTwoStrayBytesAroundAFrameAreBridgedMoreEndTheStream)
{
    // The shortened frame has 382 bytes, so the next header comes two bytes sooner than its length
    // says.
    Bytes cut = frame(cbrHeader, cbrLength);
    cut.resize(cbrLength - 2);
    // Frame 30 starts at 30 * 384 = 11520, or 11521 after one stray byte. The cut frame is itself
    // indexed, which makes 46 entries and puts its successor at 31 * 384 - 2 = 11902.
    const struct Case
    {
        const char* name;
        Bytes between;
        std::size_t indexed;
        std::int64_t frameAfterDamage;
    } cases[] = {{"one stray byte", Bytes(1, 0x55), 45, 30 * 384 + 1},
                 {"two stray bytes", Bytes(2, 0x55), 45, 30 * 384 + 2},
                 {"a frame cut two bytes short", cut, 46, 31 * 384 - 2},
                 {"three stray bytes", Bytes(3, 0x55), 30, 0},
                 {"five stray bytes", Bytes(5, 0x55), 30, 0}};
    // The damage lies beyond the 8192 bytes in which the stream is found.
    for (const Case& c : cases)
    {
        ASSERT_NE(open(concat({repeatFrame(30), c.between, repeatFrame(15)})), nullptr) << c.name;
        prepareFully();
        // These streams end at the damage. Equal frames may leave a single index entry, so the
        // frame count is what shows the end.
        if (c.indexed == 30)
        {
            EXPECT_EQ(format().frameCount, 30 * framesPerPacket) << c.name;
            continue;
        }
        ASSERT_EQ(index().frameIndex.size(), c.indexed) << c.name;
        EXPECT_FALSE(index().isCbr()) << c.name << ": positions no longer follow from the frame number";
        // Fifteen frames follow the damage, so indexed - 15 is the first of them: entry 30 for
        // stray bytes, 31 for the cut frame.
        EXPECT_EQ(index().frameIndex[c.indexed - 15], c.frameAfterDamage) << c.name;
    }
}

TEST_F(Mp3ContainerStream, FramesAlternatingBetweenTwoLengthsAreFullyIndexed)
{
    ASSERT_NE(open(alternatingFrames(30)), nullptr);
    prepareFully();
    EXPECT_FALSE(index().isCbr());
    EXPECT_EQ(index().frameIndex, framePositions(30, true));
    // Fifteen of the thirty frames carry the extra byte.
    EXPECT_EQ(index().dataEnd, 30 * 384 + 15);
}

TEST_F(Mp3ContainerStream, TagsAndJunkAfterTheFramesEndTheStreamAndFixItsLength)
{
    Bytes id3v1(128, 0);
    Bytes ape(32, 0);
    Bytes lyrics(40, 0);
    Bytes zeroJunk(200, 0);
    Bytes spaceJunk(200, ' ');
    // The vendor text starts 48 bytes before the end of the block, at byte 152 of 200, and is
    // tried over two fill bytes.
    const struct Case
    {
        const char* name;
        Bytes tail;
    } cases[] = {{"ID3v1 tag", writeAt(id3v1, 0, "TAG")},
                 {"APE tag footer", writeAt(ape, 0, "APETAGEX")},
                 {"block marked Ulti", writeAt(lyrics, 0, "Ulti")},
                 {"junk of zeros with the vendor footer", writeAt(zeroJunk, 200 - 48, "Brava Software Inc.")},
                 {"junk of spaces with the vendor footer", writeAt(spaceJunk, 200 - 48, "Brava Software Inc.")}};
    for (const Case& c : cases)
    {
        ASSERT_NE(open(concat({repeatFrame(30), c.tail})), nullptr) << c.name;
        prepareFully();
        // Once the end is recognised the nominal length equals the counted one; the tail must not
        // be turned into estimated frames.
        EXPECT_TRUE(index().endReached) << c.name;
        EXPECT_EQ(format().frameCount, 30 * framesPerPacket) << c.name;
        EXPECT_EQ(format().nominalFrameCount, format().frameCount) << c.name;
    }
}

TEST_F(Mp3ContainerStream, AFileCutInAFrameEstimatesItsWholeLengthFromTheBytesPerFrame)
{
    Bytes half = frame(cbrHeader, cbrLength);
    half.resize(200);
    ASSERT_NE(open(concat({repeatFrame(20), half})), nullptr);
    prepareFully();
    EXPECT_FALSE(index().endReached);
    EXPECT_EQ(index().dataEnd, 20 * 384) << "the cut frame is not indexed";
    EXPECT_EQ(format().frameCount, 20 * framesPerPacket);
    // The 200 leftover bytes are scaled at the average rate: 7880 * 23040 / 7680 = 23640 nominal
    // frames against 23040 indexed.
    EXPECT_EQ(format().nominalFrameCount, (20 * 384 + 200) * 20 * framesPerPacket / (20 * 384));
}

TEST_F(Mp3ContainerStream, Mpeg25LayerIIIIsUsableUpToBitRateIndex8)
{
    constexpr std::uint32_t index8 = 0xffe38000; // MPEG 2.5 layer III, 64 kbit/s, 11025 Hz: 417 bytes
    constexpr std::uint32_t index9 = 0xffe39000; // no bit rate in the MPEG 2.5 table
    ASSERT_NE(open(repeatFrame(20, index8, 417)), nullptr);
    prepareFully();
    EXPECT_EQ(format().sampleRate, 11025.0f);
    EXPECT_EQ(format().framesPerPacket, 576u);
    EXPECT_EQ(format().frameCount, 20 * 576);
    // The frames are evenly spaced as before, so the refusal comes from the header and not from a
    // broken chain.
    EXPECT_EQ(open(repeatFrame(20, index9, 417)), nullptr);
}

TEST_F(Mp3ContainerStream, FreeFormatFramesTakeTheLengthTheChainSearchMeasured)
{
    // A free-format header states no bit rate, so the length can come only from the distance
    // between headers.
    ASSERT_NE(open(repeatFrame(20, freeFormatHeader, 600)), nullptr);
    prepareFully();
    EXPECT_EQ(index().freeFormatLength, 600u);
    EXPECT_EQ(index().cbrFrameLength, 600u);
    EXPECT_EQ(format().frameCount, 20 * framesPerPacket);

    Bytes padded;
    for (int i = 0; i < 20; ++i)
        padded = concat({padded, i % 2 == 0 ? frame(freeFormatHeader, 600) : frame(paddedFreeFormatHeader, 601)});
    ASSERT_NE(open(padded), nullptr);
    prepareFully();
    EXPECT_EQ(index().freeFormatLength, 600u) << "the length without its padding byte";
    // Lengths of 600 and 601 rule out computed positions, so all entries stay.
    EXPECT_EQ(index().frameIndex.size(), 20u);
    EXPECT_EQ(index().dataEnd, 20 * 600 + 10);
}

TEST_F(Mp3ContainerStream, PreparingScansFourHundredFramesPerCallThenDescribesTheStream)
{
    ASSERT_NE(open(repeatFrame(900)), nullptr);
    EXPECT_EQ(mp3.prepareStream(&host, instance, 0, false), 0);
    // Opening indexed 10 frames and each call adds up to 400, giving 410, then 810. The third call
    // finds the last 90, returns 1 and reduces the index.
    EXPECT_EQ(index().frameIndex.size(), 410u);
    EXPECT_EQ(mp3.prepareStream(&host, instance, 0, false), 0);
    EXPECT_EQ(index().frameIndex.size(), 810u);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(mp3.prepareStream(&host, instance, 0, false), 1);
    EXPECT_EQ(index().frameIndex.size(), 1u) << "a CBR stream keeps its first position only";
    // 900 * 1152 / 48000 is 21.6 seconds, printed as 0:21, and 900 * 384 = 345600 bytes.
    EXPECT_THAT(host.lines, ElementsAre(L"MPEG 1 Layer III 2 channel 48000.000000Hz",
                                        L" 0:21 900 CBR frames start bytes 0;0 end byte 345600 stream size 345600"));
    const StreamFormat cbr = format();
    EXPECT_EQ(cbr.frameCount, 900 * framesPerPacket);
    EXPECT_EQ(cbr.nominalFrameCount, cbr.frameCount);
    EXPECT_EQ(cbr.bitRate, 128000.0f);
    EXPECT_EQ(cbr.channels, 2);
    EXPECT_EQ(cbr.bytesPerFrame, 0);
    EXPECT_EQ(cbr.gain, 1.0f);

    // The same host collects the lines of both streams, so the first stream's must go.
    host.lines.clear();
    ASSERT_NE(open(alternatingFrames(900)), nullptr);
    EXPECT_EQ(prepareFully(), 3);
    EXPECT_EQ(index().frameIndex.size(), 900u);
    // For VBR the printed end byte is the start of the last frame, 899 * 384 + 449 = 345665,
    // whereas the stream size includes that frame.
    EXPECT_THAT(host.lines, ElementsAre(L"MPEG 1 Layer III 2 channel 48000.000000Hz",
                                        L" 0:21 900 VBR frames start bytes 0;0 end byte 345665 stream size 346050"));
    EXPECT_FLOAT_EQ(format().bitRate, 346050.0f * 48000 * 8 / (900 * 1152));
}

TEST_F(Mp3ContainerStream, ByteRangeStartsNinePacketsEarlyAndEndsAfterTheNextPacket)
{
    for (const bool alternating : {false, true})
    {
        ASSERT_NE(open(alternating ? alternatingFrames(40) : repeatFrame(40)), nullptr);
        prepareFully();
        const auto positions = framePositions(40, alternating);
        // Starting from 1 shows that the call really writes the expected 0.
        std::uint64_t start = 1, end = 1;
        mp3.getByteRange(instance, 0, 1, &start, &end);
        EXPECT_EQ(start, 0u);
        // Frame 0 lies in packet 0; the range also takes in packet 1 and so ends where packet 2
        // starts.
        EXPECT_EQ(end, std::uint64_t(positions[2]));
        mp3.getByteRange(instance, 20 * framesPerPacket + 5, 100, &start, &end);
        EXPECT_EQ(start, std::uint64_t(positions[11])) << "packet 20 starts the range at packet 11";
        EXPECT_EQ(end, std::uint64_t(positions[22]));
        // Either output may be null. Beyond the end, a VBR range starts at the last packet and a
        // CBR one at the end of the data.
        mp3.getByteRange(instance, 1000 * framesPerPacket, 10, &start, nullptr);
        EXPECT_EQ(start, std::uint64_t(alternating ? positions.back() : index().dataEnd));
        mp3.getByteRange(instance, 0, 1000 * framesPerPacket, nullptr, &end);
        EXPECT_EQ(end, std::uint64_t(index().dataEnd));
    }
}

TEST_F(Mp3ContainerStream, SeekGoesPrerollPacketsBackAndReturnsTheFramesToDrop)
{
    for (const bool alternating : {false, true})
    {
        ASSERT_NE(open(alternating ? alternatingFrames(40) : repeatFrame(40)), nullptr);
        prepareFully();
        const auto positions = framePositions(40, alternating);
        const struct Case
        {
            std::int64_t frame;
            int preroll;
            std::int64_t position;
            int drop;
        } cases[] = {{5000, 9, 0, 5000},
                     {30000, 9, positions[17], int(30000 - 17 * framesPerPacket)},
                     {30000, 0, positions[26], int(30000 - 26 * framesPerPacket)},
                     {39 * framesPerPacket, 0, positions[39], 0},
                     {100 * framesPerPacket, 0, alternating ? positions[39] : index().dataEnd - 384, 0}};
        for (const Case& c : cases)
        {
            EXPECT_EQ(mp3.seek(instance, c.frame, c.preroll), c.drop) << c.frame;
            EXPECT_EQ(reader->getPosition(), c.position) << c.frame << (alternating ? " VBR" : " CBR");
        }
    }
}

TEST_F(Mp3ContainerStream, OnePacketReadsServeOneFrameEachToTheEnd)
{
    for (const bool alternating : {false, true})
    {
        // The 128 trailing bytes must not be served, so exactly packets 20 to 39 follow the seek.
        ASSERT_NE(open(concat({alternating ? alternatingFrames(40) : repeatFrame(40), Bytes(128, 'T')})), nullptr);
        prepareFully();
        const auto positions = framePositions(40, alternating);
        mp3.seek(instance, 20 * framesPerPacket, 0);
        const std::vector<ReferencePacket> packets = readPackets();
        ASSERT_EQ(packets.size(), 20u);
        for (std::size_t i = 0; i < packets.size(); ++i)
            EXPECT_EQ(packets[i], (ReferencePacket{positions[20 + i], std::int64_t(384 + (alternating ? i % 2 : 0))}))
                << i;

        // A read of many bytes lands inside packet 2; a VBR one-packet read then ends with that
        // packet, a CBR one takes one frame length.
        mp3.seek(instance, 0, 0);
        std::vector<std::uint8_t> buffer(4096);
        EXPECT_EQ(mp3.read(instance, buffer.data(), 1000, false), 1000);
        // Packet 3 starts at 1153 in the alternating stream, so 153 bytes remain of packet 2.
        EXPECT_EQ(mp3.read(instance, buffer.data(), 4096, true), alternating ? positions[3] - 1000 : 384);
        // A size smaller than the packet limits the read even in one-packet mode.
        EXPECT_EQ(mp3.read(instance, buffer.data(), 100, true), 100);
    }
}

TEST_F(Mp3ContainerStream, DecoderIsOfferedMp3AndTheHeaderOfTheFirstAudioFrame)
{
    constexpr std::uint32_t jointStereo = 0xfffb9444;
    // The Xing frame and the audio frames carry different headers, so the description reveals
    // which one was used.
    ASSERT_NE(open(concat({xingFrame("Xing", cbrHeader, 32), repeatFrame(20, jointStereo)})), nullptr);
    prepareFully();
    void* decoder = nullptr;
    EXPECT_EQ(mp3.createDecoder(&host, instance, 0, &decoder), nullptr);
    EXPECT_EQ(host.description, (Bytes{'M', 'P', '3', 0xff, 0xfb, 0x94, 0x44}));
}

TEST_F(Mp3ContainerStream, AStreamAfterLeadingJunkIsPlacedByReaderPosition)
{
    // Reading starts at byte 100. The 37 bytes of 0xff look like sync bytes but form no chain, so
    // the stream begins at 137 and ends at 137 + 20 * 384 = 7817.
    ASSERT_NE(open(concat({Bytes(100, 0x11), Bytes(37, 0xff), repeatFrame(20)}), 100), nullptr);
    EXPECT_EQ(index().chainPosition(), 137u);
    EXPECT_EQ(index().frameIndex.front(), 137);
    prepareFully();
    EXPECT_THAT(host.lines.back(), testing::HasSubstr(L"start bytes 137;137 end byte 7817"));
}

TEST(Mp3ContainerInfo, DescribesTheContainerAndIsProbedLast)
{
    MP3Container mp3;
    EXPECT_EQ(mp3.getInfo(nullptr), 0);
    ContainerInfo info{};
    EXPECT_EQ(mp3.getInfo(&info), 0);
    EXPECT_STREQ(info.description, L"MP3 container plugin by Zembra AB");
    EXPECT_STREQ(info.shortName, L"MP3");
    ASSERT_EQ(info.extensionCount, 5);
    // Copying into wide strings makes the comparison go by content and not by pointer.
    const std::vector<std::wstring> extensions(info.extensions, info.extensions + info.extensionCount);
    EXPECT_THAT(extensions, ElementsAre(L"mp3", L"mp2", L"mpg", L"mpeg", L"mpeg2"));
}
