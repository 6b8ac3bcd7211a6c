// The MPEG-4 container over AAC files made by ffmpeg (judged by ffprobe's packet positions) and
// over hand-patched boxes for the cases no muxer writes.
#include "plugins/demux_mpeg4/Mpeg4Container.h"
#include "plugins/demux_mpeg4/Mpeg4Metadata.h"
#include "plugins/demux_mpeg4/Mpeg4SampleTable.h"
#include "tests/plugins/tagged/NestingHost.h"
#include "tests/plugins/tagged/TagLog.h"
#include "tests/plugins/tagged/TaggedBytes.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/OggFixture.h"
#include "tests/support/ToolRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <sstream>

using namespace quellor;
using testing::UnorderedElementsAreArray;

namespace
{
// Has ffmpeg write short AAC files into the home directory, reads them back as bytes and opens
// them from memory, either as they are or with single boxes patched. Good files are judged by the
// tags they report and by ffprobe's packet positions; damaged ones must be refused, fail to
// prepare, or at least be survived. A few boxes are also assembled by hand to reach the metadata
// code directly. The fixture keeps one container, host and reader, and opening a file first closes
// the one before.
juce::File home()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// Two seconds of AAC at 44100 Hz, moov first, with the given extra ffmpeg arguments.
Bytes ffmpegMp4(const std::vector<std::string>& extra = {}, const char* name = "fixture.m4a")
{
    const std::string path = home().getChildFile(name).getFullPathName().toStdString();
    std::vector<std::string> arguments{"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2"};
    // The extra arguments go between the first input and the codec options, so they can add
    // metadata or a second input.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.insert(arguments.end(), {"-c:a", "aac", "-b:a", "96k", "-movflags", "+faststart", path});
    runTool("ffmpeg", arguments);
    return fileBytes(juce::File(path));
}

Bytes taggedMp4()
{
    return ffmpegMp4({"-metadata", "title=Tïtle", "-metadata", "artist=Ärtist", "-metadata", "album=Album",
                      "-metadata", "track=5/12", "-metadata", "genre=Rock", "-metadata", "date=1999", "-metadata",
                      "comment=Note", "-metadata", "copyright=Zembra", "-metadata", "composer=Writer"});
}

// The box type's first occurrence, rewritten by patch.
Bytes patched(Bytes bytes, const std::string& type, const std::function<void(Bytes&, std::size_t)>& patch)
{
    // This searches the raw bytes for the four letters and does not walk the boxes. The offset
    // handed to patch is that of the type, so the box size lies four bytes before it and the
    // content four bytes after.
    const auto at = std::search(bytes.begin(), bytes.end(), type.begin(), type.end());
    EXPECT_NE(at, bytes.end()) << type;
    if (at != bytes.end())
        patch(bytes, std::size_t(at - bytes.begin()));
    return bytes;
}

Bytes box(const std::string& type, const Bytes& content)
{
    // The size counts its own four bytes and the type: 5 bytes of content give 13, stored
    // big-endian.
    const auto size = std::uint32_t(content.size() + 8);
    return Bytes{std::uint8_t(size >> 24), std::uint8_t(size >> 16), std::uint8_t(size >> 8), std::uint8_t(size)} +
           bytesOf(type) + content;
}

// An ilst item whose data box has the given type and value.
Bytes item(const std::string& name, std::uint8_t type, const Bytes& value)
{
    // The type is the low byte of the first four, and four more bytes precede the value. A
    // two-byte value thus makes a data box of 18 bytes inside an item of 26.
    return box(name, box("data", Bytes{0, 0, 0, type, 0, 0, 0, 0} + value));
}

class Mpeg4Test : public testing::Test
{
protected:
    // Runs before the members are destroyed, so the instance is closed while its reader still
    // exists. The pointer is null after a refused open, and close must accept that.
    void TearDown() override { mp4.close(instance); }

    Mpeg4Instance* open(const Bytes& bytes, ITag* tags = nullptr)
    {
        // The old instance was opened on the old reader's raw pointer, so it has to be closed
        // before the reader is replaced.
        mp4.close(instance);
        reader = std::make_unique<MemoryReader>(bytes);
        instance = mp4.open(&host, reader.get(), tags);
        return static_cast<Mpeg4Instance*>(instance);
    }

    Mpeg4Container mp4;
    NestingHost host;
    std::unique_ptr<MemoryReader> reader;
    void* instance = nullptr;
};
} // namespace

TEST_F(Mpeg4Test, FfmpegMetadataReportsTheMappedItemsOnly)
{
    TagLog log;
    ASSERT_NE(open(taggedMp4(), &log), nullptr);
    // The order is left open. The middle value is 1 for numbers and 3 for text, and of the track
    // 5/12 only the 5 is reported.
    EXPECT_THAT(log.tags, UnorderedElementsAreArray(std::vector<ReportedTag>{
                              {"TIT2", 3, "Tïtle"}, {"TPE1", 3, "Ärtist"}, {"TALB", 3, "Album"},
                              {"TRCK", 1, "5"}, {"TCON", 3, "Rock"}, {"TYER", 3, "1999"}, {"COMM", 3, "Note"},
                              {"WCOP", 3, "Zembra"}, {"TCOM", 3, "Writer"}}));
}

TEST(Mpeg4Items, NumbersAndTextsFollowTheirDataTypesAndSizes)
{
    // The track number is in bytes 2 and 3 of its value, and genre 18 is reported as 17 because
    // the stored number counts from one. The 300-byte name and the unmapped last item must be
    // missing from the log. Splitting the literals keeps \xA9 from taking the a of alb as a
    // further hex digit.
    const Bytes ilst = box("ilst", item("trkn", 0, {0, 0, 0, 5, 0, 12, 0, 0}) + item("gnre", 0, {0, 18}) +
                                       item("rtng", 21, {4}) + item("\xA9" "nam", 1, Bytes(300, 'n')) +
                                       item("\xA9" "alb", 1, bytesOf("Album")) + item("\xA9" "too", 1, bytesOf("x")));
    const Bytes udta = box("meta", Bytes{0, 0, 0, 0} + box("hdlr", Bytes(25, 0)) + ilst);
    MemoryReader reader(udta);
    Mpeg4Instance instance(&reader);
    // Set by hand because no open call has walked the boxes; it tells the metadata code where its
    // data ends.
    instance.udtaEnd = std::int64_t(udta.size());
    TagLog log;
    reportMetadataItems(instance, log);
    EXPECT_THAT(log.tags, testing::ElementsAre(ReportedTag{"TRCK", 1, "5"}, ReportedTag{"TCON", 1, "17"},
                                               ReportedTag{"POPM", 1, "4"}, ReportedTag{"TALB", 3, "Album"}));
}

TEST_F(Mpeg4Test, SoundTrackTablesGiveTheFormatAndFfprobesPacketPositions)
{
    const Bytes bytes = ffmpegMp4({"-ac", "2"});
    Mpeg4Instance* opened = open(bytes);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(mp4.getStreamCount(&host, instance, nullptr), 1);
    ASSERT_EQ(mp4.prepareStream(&host, instance, 0, false), 1);
    StreamFormat format{};
    mp4.getFormat(instance, &format);
    EXPECT_EQ(format.sampleRate, 44100.0f);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.byteLength, bytes.size());
    EXPECT_GT(format.bitRate, 0.0f);

    std::string listed = runTool("ffprobe", {"-v", "error", "-select_streams", "a", "-show_entries",
                                                 "packet=pos", "-of", "csv=p=0",
                                                 home().getChildFile("fixture.m4a").getFullPathName().toStdString()});
    // With everything but digits blanked, line ends and stray separators cannot stop the number
    // parsing.
    std::replace_if(listed.begin(), listed.end(), [](char c) { return c < '0' || c > '9'; }, ' ');
    std::istringstream probe(listed);
    std::vector<std::int64_t> positions;
    for (std::int64_t position; probe >> position;)
        positions.push_back(position);
    ASSERT_GT(positions.size(), 80u);
    // Each packet holds 1024 frames except the last, whose length is the final delta: 88 packets
    // with a last delta of 300 would give 87 * 1024 + 300 = 89388.
    EXPECT_EQ(format.frameCount, std::int64_t(positions.size()) * 1024 - 1024 + std::int64_t(opened->sttsDeltas.back()));
    // Within a time-to-sample entry; a frame in the first sample of an entry rounds to the next sample.
    ASSERT_GT(opened->sttsCounts[0], 80u);
    for (std::size_t k = 1; k < opened->sttsCounts[0]; ++k)
    {
        // Frame 3 * 1024 + 7, for example, must land on packet 3 with 7 frames to drop.
        EXPECT_EQ(mp4.seek(instance, std::int64_t(k) * 1024 + 7, 0), 7) << k;
        ASSERT_EQ(reader->getPosition(), positions[k]) << "packet " << k;
    }
    // One-packet reads walk the packets in order from a seek.
    mp4.seek(instance, 1024, 0);
    std::uint8_t packet[4096];
    // A packet's size is taken as the distance to the next position, so the last packet has no
    // expected size and is left out.
    for (std::size_t k = 1; k + 1 < positions.size(); ++k)
    {
        const int got = mp4.read(instance, packet, sizeof(packet), true);
        ASSERT_EQ(got, positions[k + 1] - positions[k]) << "packet " << k;
    }
    void* decoderInstance = nullptr;
    EXPECT_EQ(mp4.createDecoder(&host, instance, 0, &decoderInstance), nullptr);
    EXPECT_EQ(host.description.substr(0, 4), "mp4a");
}

TEST_F(Mpeg4Test, FilesThisContainerDoesNotServeAreRefused)
{
    const Bytes good = ffmpegMp4();
    // Shows that the unpatched file opens, so each refusal below is due to its patch.
    ASSERT_NE(open(good), nullptr);
    // Overwrites just the four type letters; the size stays valid and the following boxes are
    // still found.
    const auto rename = [](const char* to) { return [to](Bytes& b, std::size_t at) { std::copy(to, to + 4, b.begin() + std::ptrdiff_t(at)); }; };
    struct Case
    {
        const char* rule;
        Bytes file;
    };
    // The offsets count from the type. In tkhd, at + 7 is the low flag byte, whose lowest bit
    // enables the track. In stts, the first delta fills at + 16 to at + 19, so writing 0x08 at at
    // + 18 turns 1024 (0x0400) into 2048.
    const std::vector<Case> cases{
        {"first box not ftyp", patched(good, "ftyp", rename("free"))},
        {"disabled track", patched(good, "tkhd", [](Bytes& b, std::size_t at) { b[at + 7] &= 0xFE; })},
        {"co64 is unsupported and leaves the track incomplete", patched(good, "stco", rename("co64"))},
        {"first sample delta other than 1024",
         patched(good, "stts", [](Bytes& b, std::size_t at) { b[at + 18] = 0x08; })},
        {"a video track", ffmpegMp4({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=5:duration=2", "-c:v", "mpeg4"},
                                    "video.mp4")},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(open(c.file), nullptr) << c.rule;
        const std::string printed = testing::internal::GetCapturedStdout();
        if (std::string(c.rule).starts_with("co64"))
        {
            EXPECT_THAT(printed, testing::HasSubstr("---------- unsupported box: co64 ----------\n"));
        }
    }
}

TEST_F(Mpeg4Test, EntryCountsThatDoNotFitTheirBoxesAndCutFilesAreSafe)
{
    const Bytes good = taggedMp4();
    // Sets a 32-bit count to 4294967295. It lies at offset 8 in most tables, after the type and
    // the version and flags, but at 12 in stsz, where a common sample size comes first.
    const auto hugeCount = [](std::size_t offset) {
        return [offset](Bytes& b, std::size_t at) { std::fill_n(b.begin() + std::ptrdiff_t(at + offset), 4, 0xFF); };
    };
    testing::internal::CaptureStdout();
    for (const char* table : {"stts", "stsc", "stco"})
        EXPECT_EQ(open(patched(good, table, hugeCount(8))), nullptr) << table;
    // This count passes open and is rejected only when the stream is prepared.
    ASSERT_NE(open(patched(good, "stsz", hugeCount(12))), nullptr);
    EXPECT_EQ(mp4.prepareStream(&host, instance, 0, false), -1) << "sample count beyond the stsz box";
    // Cuts the file at every 97th byte from 9 on, just past the first box header. Either outcome
    // of open is accepted; the loop checks that nothing crashes.
    for (std::size_t cut = 9; cut < good.size(); cut += 97)
    {
        TagLog log;
        if (open(Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)), &log) != nullptr)
            mp4.prepareStream(&host, instance, 0, false);
    }
    // Ends the capture and discards what the damaged files caused to be printed.
    testing::internal::GetCapturedStdout();
}
