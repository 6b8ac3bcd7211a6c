// The tagged audio container over tags written by mutagen and id3v2, and over hand-built tags for
// the cases no writer makes. Expected tags follow the container's reporting rules, not the tools.
#include "plugins/demux_id3/AudioWindow.h"
#include "plugins/demux_id3/ID3Container.h"
#include "tests/plugins/tagged/NestingHost.h"
#include "tests/plugins/tagged/TagLog.h"
#include "tests/plugins/tagged/TaggedBytes.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/OggFixture.h"
#include "tests/support/ToolRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

using namespace quellor;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace
{
// Audio stand-in long enough for a Lyrics3 search; tags-only opens never look at it.
const Bytes filler(6000, 0x55);

// Calls that keep the default name rewrite one and the same file, so its bytes must be read back
// before the next fixture is written.
juce::File writeFixture(const Bytes& bytes, const char* name = "fixture.mp3")
{
    const juce::File file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

// Debian's python3 with python3-mutagen, started without a shell.
void runMutagen(const std::string& script, const std::vector<std::string>& arguments)
{
    // The script travels as a single argument after -c, so it needs no quoting, and the first
    // entry of arguments becomes sys.argv[1].
    std::vector<std::string> command{"/usr/bin/python3", "-c", script};
    command.insert(command.end(), arguments.begin(), arguments.end());
    runTool("env", command);
}

// Writes eight frames, of which five are expected back: the description 'Bad-Key' is rejected for
// its '-', and COMM and APIC are not text frames. v1=0 keeps an ID3v1 tag out of the file, so what
// is reported can only come from the ID3v2 tag.
const char* id3Script = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TRCK, TXXX, COMM, APIC
path, version, enc = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
tag = ID3()
tag.add(TIT2(encoding=enc, text='Tïtle'))
tag.add(TPE1(encoding=enc, text='Ärtist'))
tag.add(TALB(encoding=enc, text='Album'))
tag.add(TRCK(encoding=enc, text='5/12'))
tag.add(TXXX(encoding=enc, desc='MOOD calm_1', text='Still'))
tag.add(TXXX(encoding=enc, desc='Bad-Key', text='x'))
tag.add(COMM(encoding=enc, lang='eng', desc='', text='comments are not text frames'))
tag.add(APIC(encoding=0, mime='image/png', type=3, desc='', data=b'png'))
tag.save(path, v2_version=version, v1=0)
)";

struct Id3Case
{
    int version;
    int encoding; // as mutagen is asked to write it
    int reported; // the sink's encoding
};

// Builds the expected bytes in the encoding the sink is told. "Ärtist" is 7 bytes as UTF-8, 6 as
// Latin-1 and 12 as UTF-16. A code other than the two tested here is taken as Latin-1.
std::string textIn(int reported, const std::string& utf8)
{
    if (reported == tagEncodingUtf16)
        return utf16le(utf8);
    return reported == tagEncodingUtf8 ? utf8 : latin1(utf8);
}

// The second TXXX, COMM and APIC of the script are left out on purpose: the matcher that uses this
// list also fails on extra entries.
std::vector<ReportedTag> expectedTextFrames(int reported)
{
    return {{"TIT2", reported, textIn(reported, "Tïtle")},
            {"TPE1", reported, textIn(reported, "Ärtist")},
            {"TALB", reported, textIn(reported, "Album")},
            {"TRCK", reported, textIn(reported, "5/12")},
            {"name:MOOD calm_1", reported, textIn(reported, "Still")}};
}

class Id3Test : public testing::Test
{
protected:
    void TearDown() override { id3.close(instance); }

    // Opens with a sink, which makes it a tags-only open. Reader and log are locals, which works
    // because no instance is left behind to use them later.
    std::vector<ReportedTag> tagsOf(const Bytes& bytes)
    {
        MemoryReader reader(bytes);
        TagLog log;
        EXPECT_EQ(id3.open(&host, &reader, &log), nullptr) << "a tags-only open yields no instance";
        return log.tags;
    }

    // Opens without a sink, for the audio. The old reader is freed here and an earlier instance is
    // not closed, so a test that opens repeatedly must close the instance and set it to null
    // first.
    Id3Instance* openAudio(const Bytes& bytes)
    {
        reader = std::make_unique<MemoryReader>(bytes);
        instance = id3.open(&host, reader.get(), nullptr);
        return static_cast<Id3Instance*>(instance);
    }

    ID3Container id3;
    NestingHost host;
    std::unique_ptr<MemoryReader> reader;
    void* instance = nullptr;
};
} // namespace

TEST_F(Id3Test, MutagenTextFramesOfEveryVersionAndEncodingReportAsTheirTextsOnly)
{
    // Version 2.3 has no UTF-8 and no bare big-endian UTF-16: mutagen writes those as UTF-16 with a mark.
    for (const Id3Case c : {Id3Case{3, 0, 1}, Id3Case{3, 1, 4}, Id3Case{4, 0, 1}, Id3Case{4, 1, 4},
                            Id3Case{4, 2, 4}, Id3Case{4, 3, 3}})
    {
        // mutagen edits the file in place, so each case starts from plain filler and cannot see
        // frames of the case before.
        const juce::File file = writeFixture(filler);
        runMutagen(id3Script, {file.getFullPathName().toStdString(), std::to_string(c.version),
                               std::to_string(c.encoding)});
        // The order is left open because mutagen chooses how it arranges the frames. Encoding 2,
        // big-endian UTF-16, is expected as 4 with little-endian bytes, so the container has to
        // swap them.
        EXPECT_THAT(tagsOf(fileBytes(file)), UnorderedElementsAreArray(expectedTextFrames(c.reported)))
            << "version 2." << c.version << " encoding " << c.encoding;
    }
}

TEST_F(Id3Test, Id3v11TrackAndGenreReportAsDecimalTextsAfterTheTextFields)
{
    const juce::File file = writeFixture(filler);
    // The option -1 limits the tool to an ID3v1 tag. The fixed text fields are reported with
    // encoding 2, while track and genre are single bytes turned into decimal text, "10" and "105",
    // and carry encoding 1. ElementsAre also pins the order.
    ASSERT_TRUE(runToolQuietly("id3v2", {"-1", "-t", "Title", "-a", "Artist", "-A", "Album", "-y", "1999", "-c",
                                         "Note", "-T", "10", "-g", "105", file.getFullPathName().toStdString()}));
    EXPECT_THAT(tagsOf(fileBytes(file)),
                ElementsAre(ReportedTag{"TIT2", 2, "Title"}, ReportedTag{"TPE1", 2, "Artist"},
                            ReportedTag{"TALB", 2, "Album"}, ReportedTag{"TYER", 2, "1999"},
                            ReportedTag{"COMM", 2, "Note"}, ReportedTag{"TRCK", 1, "10"},
                            ReportedTag{"TCON", 1, "105"}));
}

TEST_F(Id3Test, MutagenApeItemsReportAsUtf8ByKeyAndAnId3v1TagInFrontIsFound)
{
    // The ID3v1 tag is in the file before mutagen runs, so the APE tag has to be placed around an
    // existing one.
    const juce::File file = writeFixture(filler + id3v1Tag("Old", 0, 255));
    runMutagen(R"(
import sys
from mutagen.apev2 import APEv2, APEValue, BINARY
tag = APEv2()
tag['Artist'] = 'Ärtist'
tag['Title'] = 'Tïtle'
tag['Cover Art (Front)'] = APEValue(b'cover\0png', BINARY)
tag.save(sys.argv[1])
)",
               {file.getFullPathName().toStdString()});
    const Bytes bytes = fileBytes(file);
    // mutagen puts the APE tag in front of the ID3v1 tag; the other order is built by hand below.
    EXPECT_THAT(tagsOf(bytes), testing::IsSupersetOf({ReportedTag{"TIT2", 2, "Old"},
                                                      ReportedTag{"name:Artist", 3, "Ärtist"},
                                                      ReportedTag{"name:Title", 3, "Tïtle"}}));

    const Bytes apeThenV1 = filler + apeTag({{"Album", "A"}}, true, 1) + id3v1Tag("T", 0, 255);
    // With the APE tag last, the ID3v1 tag is no longer at the end of the file and is found only
    // after the APE tag has been stepped over.
    const Bytes v1ThenApe = filler + id3v1Tag("T", 0, 255) + apeTag({{"Album", "A"}}, true, 1);
    for (const Bytes& tagged : {apeThenV1, v1ThenApe})
    {
        ASSERT_NE(openAudio(mpegFrames(30) + tagged), nullptr);
        Id3Instance& opened = *static_cast<Id3Instance*>(instance);
        // Both tags must be cut off whatever their order: 30 frames of 417 bytes are 12510, plus
        // 6000 filler bytes gives 18510.
        EXPECT_EQ(opened.audioEnd(), std::int64_t(30 * 417 + filler.size()));
        EXPECT_THAT(tagsOf(tagged), testing::Contains(ReportedTag{"name:Album", 3, "A"}));
        // openAudio does not close the previous instance, and TearDown would close this one again
        // if the pointer stayed set.
        id3.close(instance);
        instance = nullptr;
    }
}

TEST_F(Id3Test, ApeHeaderWhoseItemCountDiffersFromTheFootersReportsNoItems)
{
    // The last argument is the item count written to the header. Two items with a count of 2 are
    // both reported.
    EXPECT_THAT(tagsOf(filler + apeTag({{"Artist", "A"}, {"Title", "T"}}, true, 2)), testing::SizeIs(2));
    // A count of 3 against two real items drops the whole tag, not just the surplus item.
    EXPECT_THAT(tagsOf(filler + apeTag({{"Artist", "A"}, {"Title", "T"}}, true, 3)), testing::IsEmpty());
    // Without a header there is nothing to compare with the footer, so the 0 does no harm and the
    // item is reported.
    EXPECT_THAT(tagsOf(filler + apeTag({{"Artist", "A"}}, false, 0)), testing::SizeIs(1));
}

TEST_F(Id3Test, Lyrics3BlockBeforeTheId3v1TagEndsTheAudioAtLyricsBegin)
{
    for (const char* endMarker : {"LYRICSEND", "LYRICS200"})
    {
        const Bytes audio = mpegFrames(30);
        // No length digits stand in front of the end marker, so the start of the block has to be
        // found by looking for LYRICSBEGIN.
        const Bytes lyrics = bytesOf("LYRICSBEGININDhello") + bytesOf(endMarker);
        Id3Instance* opened = openAudio(audio + lyrics + id3v1Tag("T", 1, 2));
        ASSERT_NE(opened, nullptr) << endMarker;
        // The lyrics begin right where the frames stop, and the audio must end there too, not at
        // the ID3v1 tag behind the lyrics.
        EXPECT_EQ(opened->lyricsStart, std::int64_t(audio.size()));
        EXPECT_EQ(opened->audioEnd(), std::int64_t(audio.size()));
        id3.close(instance);
        instance = nullptr;
    }
    // Without "LYRICS" before the ID3v1 tag no search is made.
    Id3Instance* opened = openAudio(mpegFrames(30) + bytesOf("LYRICSBEGIN") + id3v1Tag("T", 1, 2));
    ASSERT_NE(opened, nullptr);
    // Equal start and end mean an empty lyrics range. The nine bytes before the tag are
    // "RICSBEGIN", which matches neither end marker.
    EXPECT_EQ(opened->lyricsStart, opened->lyricsEnd);
}

TEST_F(Id3Test, MalformedFramesEndOnlyTheirOwnPartOfTheWalk)
{
    // This intact frame is the probe of the cases below. Placed behind a bad frame, it is reported
    // only if the walk went on; placed in front, it shows that earlier reports survive.
    const Bytes title = textFrame("TIT2", 0, bytesOf("Title"));
    struct Case
    {
        const char* rule;
        Bytes tag;
        // Compared in order and in full, so a frame reported by mistake fails the case as surely
        // as a missing one.
        std::vector<ReportedTag> expected;
    };
    // Sizes count the encoding byte. Frame size 0x80 is that byte plus 127 letters; read as a
    // seven-bit size it would lose the title behind it. 1 + 1023 bytes reach the limit of 1024 and
    // are skipped, while 1 + 1021 are reported. Flag 0x80 marks compression and 0x40 encryption.
    // Flag 0x20 marks grouping, which only puts one extra byte, here 7, before the encoding, so
    // "C" is still reported.
    const std::vector<Case> cases{
        {"a bad frame id ends the walk, earlier frames stay reported",
         id3v2Tag(3, title + frameHeader("T!T1", 3) + Bytes{0, 'x', 'y'} + textFrame("TPE1", 0, bytesOf("A"))),
         {{"TIT2", 1, "Title"}}},
        {"a frame reaching past the stated end ends the walk",
         id3v2Tag(3, title + frameHeader("TPE1", 400) + Bytes{0, 'A'}), {{"TIT2", 1, "Title"}}},
        {"a 2.4 size with a byte of 0x80 or more is plain big-endian",
         id3v2Tag(4, frameHeader("TPE1", 0x80) + Bytes{0} + Bytes(0x7F, 'a') + title),
         {{"TPE1", 1, std::string(0x7F, 'a')}, {"TIT2", 1, "Title"}}},
        {"UTF-16 without a byte-order mark reports nothing and the walk goes on",
         id3v2Tag(4, textFrame("TPE1", 1, Bytes{'A', 0, 'B', 0}) + title), {{"TIT2", 1, "Title"}}},
        {"a user-defined description with '-' reports nothing",
         id3v2Tag(4, textFrame("TXXX", 3, bytesOf("A-B") + Bytes{0} + bytesOf("v")) + title),
         {{"TIT2", 1, "Title"}}},
        {"an empty user-defined value needs its zero",
         id3v2Tag(4, textFrame("TXXX", 3, bytesOf("Empty") + Bytes{0, 0}) + textFrame("TXXX", 3, bytesOf("None") + Bytes{0})),
         {{"name:Empty", 3, ""}}},
        {"a text frame of 1024 bytes is skipped",
         id3v2Tag(3, textFrame("TPE1", 0, Bytes(1023, 'a')) + textFrame("TALB", 0, Bytes(1021, 'b')) + title),
         {{"TALB", 1, std::string(1021, 'b')}, {"TIT2", 1, "Title"}}},
        {"compressed and encrypted frames are skipped",
         id3v2Tag(3, frameHeader("TPE1", 6, 0x80) + Bytes{0, 0, 0, 1, 0, 'A'} + frameHeader("TALB", 3, 0x40) +
                         Bytes{1, 0, 'B'} + frameHeader("TCON", 3, 0x20) + Bytes{7, 0, 'C'} + title),
         {{"TCON", 1, "C"}, {"TIT2", 1, "Title"}}},
        {"unknown encodings report nothing", id3v2Tag(4, textFrame("TPE1", 7, bytesOf("A")) + title),
         {{"TIT2", 1, "Title"}}},
        {"version 2.2 ids map to version 2.3 ids, unknown ones keep three characters",
         id3v2Header(2, 0, 20) + bytesOf("TT2") + Bytes{0, 0, 3, 0, 'T', 'i'} + bytesOf("TZZ") +
             Bytes{0, 0, 2, 'Z', 'z'} + Bytes(2, 0),
         {{"TIT2", 1, "Ti"}, {"TZZ", 1, "Zz"}}},
    };
    // The filler follows the tag directly, so a walk that ran past the stated end would meet bytes
    // that are not part of the tag.
    for (const Case& c : cases)
        EXPECT_THAT(tagsOf(c.tag + filler), testing::ElementsAreArray(c.expected)) << c.rule;
}

TEST_F(Id3Test, AWalkThatEndsWellBeforeTheStatedEndIsLogged)
{
    const Bytes frames = textFrame("TIT2", 0, bytesOf("T")) + bytesOf("garbage!!!!");
    // Only the log line matters here, so the returned tags are dropped.
    tagsOf(id3v2Tag(3, frames, 100) + filler);
    ASSERT_THAT(host.lines, testing::SizeIs(1));
    // The walk stops at 0x16 = 22: 10 header bytes and a 12-byte frame. The stated length counts
    // the header as well: 10 + 12 + 11 garbage bytes + 100 padding bytes = 133 = 0x85.
    EXPECT_EQ(host.lines[0], L"ID3 V2.3 read failed at 0x16. Stated length: 0x85.");
}

TEST_F(Id3Test, FileWithoutAnyTagIsRefusedEvenWithValidAudio)
{
    EXPECT_EQ(openAudio(mpegFrames(30)), nullptr);
    // The refusal comes before the host is asked to open anything nested, so the valid frames are
    // not even tried.
    EXPECT_EQ(host.opens, 0);
}

TEST_F(Id3Test, AudioWindowStartsWhereTheProbesFindTheAudio)
{
    const Bytes title = textFrame("TIT2", 0, bytesOf("Title"));
    // The header claims extra bytes more than the title frame takes up, and the audio follows the
    // title directly. Forty frames are 16680 bytes, so even a stated end 5000 bytes too far still
    // lies inside the audio.
    const auto statedTooFar = [&](std::uint32_t extra) {
        return id3v2Header(3, 0, std::uint32_t(title.size()) + extra) + title + mpegFrames(40);
    };
    struct Case
    {
        const char* rule;
        Bytes file;
        std::int64_t windowStart;
        std::uint32_t extraFlags;
    };
    // The tag header takes 10 bytes and the title frame 16 (10 of header, 1 of encoding, 5 of
    // text), so this is 26.
    const std::int64_t afterFrames = 10 + std::int64_t(title.size());
    // The expected window starts are 26, 26, 526, 226 and 0. In the MP3ext case the marker's 6
    // bytes and 194 zeros make up the 200 stated bytes, so padding that does not start with zero
    // still counts as padding.
    const std::vector<Case> cases{
        {"stated end more than 4096 bytes past the last frame: audio after the frame, bit 1",
         statedTooFar(5000), afterFrames, 2},
        {"stated end less than 4096 bytes too far: found at the end of the frames, no bit", statedTooFar(1000),
         afterFrames, 0},
        {"audio right after zero padding", id3v2Tag(3, title, 500) + mpegFrames(30), afterFrames + 500, 0},
        {"padding that begins with MP3ext counts to the stated end",
         id3v2Header(3, 0, std::uint32_t(title.size()) + 200) + title + bytesOf("MP3ext") + Bytes(194, 0) +
             mpegFrames(30),
         afterFrames + 200, 0},
        {"no ID3v2 tag: the window starts at 0", mpegFrames(30) + id3v1Tag("T", 1, 1), 0, 0},
    };
    for (const Case& c : cases)
    {
        Id3Instance* opened = openAudio(c.file);
        ASSERT_NE(opened, nullptr) << c.rule;
        EXPECT_EQ(opened->windowStart, c.windowStart) << c.rule;
        StreamFormat format{};
        id3.getFormat(instance, &format);
        // The value 4 is expected in all of these cases. Only the first adds 2, for a stated end
        // too far off to be believed.
        EXPECT_EQ(format.extraFlags, c.extraFlags | 4u) << c.rule;
        EXPECT_FLOAT_EQ(format.gain, 1.0f);
        id3.close(instance);
        instance = nullptr;
    }
}

TEST_F(Id3Test, LaterCallsGoToTheNestedContainerWithByteRangesShiftedByTheWindowStart)
{
    // The tag fills 10 + 12 + 50 = 72 bytes, and the nested container counts its bytes from there.
    const Bytes tag = id3v2Tag(4, textFrame("TIT2", 3, bytesOf("T")), 50);
    ASSERT_NE(openAudio(tag + mpegFrames(30)), nullptr);
    EXPECT_EQ(id3.getStreamCount(&host, instance, nullptr), 1);
    EXPECT_EQ(id3.prepareStream(&host, instance, 0, false), 1);
    void* decoderInstance = nullptr;
    // No decoder comes back from this host, but the nested stream's description must still have
    // reached it, which the next check shows.
    EXPECT_EQ(id3.createDecoder(&host, instance, 0, &decoderInstance), nullptr);
    EXPECT_EQ(host.description, "MP3");
    std::uint64_t start = 0, end = 0;
    id3.getByteRange(instance, 0, 1152, &start, &end);
    // The nested container answers in positions of its own window; adding the tag's size turns
    // them into positions in the whole file.
    EXPECT_EQ(start, nestedRangeStart + tag.size());
    EXPECT_EQ(end, nestedRangeEnd + tag.size());
    // Both results are optional: the call has to cope when neither is wanted.
    id3.getByteRange(instance, 0, 1152, nullptr, nullptr);
    EXPECT_EQ(id3.seek(instance, 100, 0), 0);
}

TEST_F(Id3Test, StackedTagsNestOnlyAsDeepAsTheModuleAllows)
{
    // Nested opens now try the tag container first, so each tag found leads to one more layer.
    host.nestedFirst = &id3;
    Bytes stackedFront;
    // Forty has to stay above maximumTagLayers, or the limit would never be reached and the depth
    // check would fail.
    for (int i = 0; i < 40; ++i)
        stackedFront = stackedFront + id3v2Tag(3, textFrame("TIT2", 0, bytesOf("T")));
    Bytes stackedBack = mpegFrames(30);
    for (int i = 0; i < 40; ++i)
        stackedBack = stackedBack + id3v1Tag("T", 1, 1);
    for (const Bytes& file : {stackedFront + mpegFrames(30), stackedBack})
    {
        // The host keeps the greatest depth seen, so it is reset before each file.
        host.deepest = 0;
        // The innermost tag layer is refused, and the frame container takes that window, tags and all.
        EXPECT_NE(openAudio(file), nullptr);
        EXPECT_EQ(host.deepest, maximumTagLayers);
        id3.close(instance);
        instance = nullptr;
    }
    host.deepest = 0;
    // A few layers open down to the audio.
    const Bytes twoTags = id3v2Tag(3, textFrame("TIT2", 0, bytesOf("A"))) + id3v2Tag(3, textFrame("TIT2", 0, bytesOf("B")));
    ASSERT_NE(openAudio(twoTags + mpegFrames(30)), nullptr);
    // One layer per tag: the second tag is opened as the nested content of the first, and the
    // audio lies below both.
    EXPECT_EQ(host.deepest, 2);
}

TEST(SubReader, WindowPositionsAreRelativeAndReadsStopAtTheWindowEnd)
{
    Bytes bytes(100);
    // Each byte equals its own index, so a value read back names its absolute position.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i);
    MemoryReader inner(bytes);
    // The window covers bytes 10 to 29: the end is exclusive, which gives the length of 20.
    // Constructing it already moves the inner reader to 10.
    SeekableSubReader window(&inner, 10, 30);
    EXPECT_EQ(inner.getPosition(), 10);
    EXPECT_EQ(window.getLength(), 20);
    std::uint8_t buffer[32] = {};
    EXPECT_EQ(window.setPosition(15), 15);
    // Window position 15 is byte 25 of the inner reader. Only 5 of the 20 bytes are left there, so
    // 5 of the requested 10 arrive.
    EXPECT_EQ(window.read(buffer, 10), 5) << "a read crossing the end is cut there";
    EXPECT_EQ(buffer[0], 25);
    EXPECT_EQ(window.read(buffer, 10), 0) << "a read at the end returns 0";
    EXPECT_EQ(window.skip(-20), 0) << "moved before the window, the position comes back to its start";
    EXPECT_EQ(inner.getPosition(), 10);
    // Moves the shared inner reader behind the window's back to a place before its start. Asking
    // for the position then gives 0 and also puts the inner reader back to 10.
    inner.setPosition(3);
    EXPECT_EQ(window.getPosition(), 0);
    EXPECT_EQ(inner.getPosition(), 10);
    // A position of 50 is accepted although the window has only 20 bytes; the read that follows
    // returns nothing.
    EXPECT_EQ(window.setPosition(50), 50) << "not clamped";
    EXPECT_EQ(window.read(buffer, 1), 0);
}
