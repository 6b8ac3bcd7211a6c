// The Ogg container over hand-built pages (for the cases an encoder never writes) and over files
// made by oggenc.
#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ITag.h"
#include "plugins/demux_ogg/OggContainer.h"
#include "tests/support/ContainerFixture.h"
#include "tests/support/OggFixture.h"
#include "tests/support/TagRecorder.h"
#include "tests/support/ToolRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace quellor;
using testing::ElementsAre;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Writes the low `size` bytes of `value`, lowest first, as Ogg and Vorbis store numbers: 500 in 4
// bytes becomes f4 01 00 00. `size` may be at most 8, the width of the value.
void append(Bytes& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// Builds a page that holds one whole packet. The flags byte and the checksum stay 0, so these
// tests need a container that takes pages without a start flag or a matching checksum.
Bytes oggPage(std::uint32_t serial, std::uint32_t sequence, std::int64_t granule, const Bytes& body)
{
    Bytes page{'O', 'g', 'g', 'S', 0, 0};
    append(page, std::uint64_t(granule), 8);
    append(page, serial, 4);
    append(page, sequence, 4);
    append(page, 0, 4);
    // A packet's length is a run of 255s closed by a smaller value, so 30 bytes give 30, 1093
    // bytes give four 255s and 73, and 510 bytes give 255, 255, 0. The segment count is a single
    // byte, which limits the body to 65024 bytes.
    const std::size_t fullSegments = body.size() / 255;
    page.push_back(std::uint8_t(fullSegments + 1));
    page.insert(page.end(), fullSegments, 255);
    page.push_back(std::uint8_t(body.size() % 255));
    page.insert(page.end(), body.begin(), body.end());
    return page;
}

// `count` is written as given and need not match `comments`, so a test can announce more comments
// than the packet holds. Lengths are in bytes, not characters: "TITLE=Hé" counts 9 in UTF-8.
Bytes commentPacket(const std::vector<std::string>& comments, std::uint32_t count)
{
    Bytes packet{3, 'v', 'o', 'r', 'b', 'i', 's'};
    append(packet, 6, 4);
    packet.insert(packet.end(), {'v', 'e', 'n', 'd', 'o', 'r'});
    append(packet, count, 4);
    for (const std::string& comment : comments)
    {
        append(packet, comment.size(), 4);
        packet.insert(packet.end(), comment.begin(), comment.end());
    }
    return packet;
}

Bytes concat(const std::vector<Bytes>& pages)
{
    Bytes all;
    for (const Bytes& page : pages)
        all.insert(all.end(), page.begin(), page.end());
    return all;
}


class OggContainerTest : public ContainerFixture<OggContainer, OggInstance>
{
protected:
    // Runs the encoder anew on each call, so tests that can share a file should keep the bytes.
    Bytes vorbisFile(double seconds)
    {
        return fileBytes(makeOggVorbisFile(juce::File::getSpecialLocation(juce::File::userHomeDirectory), seconds));
    }
};
} // namespace

TEST_F(OggContainerTest, FewerThan20BytesOrNoCapturePatternIsRefused)
{
    // These are 19 bytes, one short of the minimum, with a correct capture pattern, so only the
    // length can be the reason for refusal. The next line turns that round: enough bytes but no
    // pattern.
    EXPECT_EQ(open(Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), nullptr);
    EXPECT_EQ(open(Bytes(100, 'x')), nullptr);
    EXPECT_NE(open(oggPage(1, 0, 0, Bytes(10, 1))), nullptr);
}

TEST_F(OggContainerTest, Vorbis150PageFileTakesASecondPrepareCallAndLogsOneLine)
{
    const Bytes file = vorbisFile(13.0);
    ASSERT_FALSE(file.empty());
    OggInstance* index = open(file);
    ASSERT_NE(index, nullptr);
    // Opening indexes only the first 10 pages. Each prepareStream call then adds up to 100 and
    // returns 0 while pages remain and 1 once the index is complete.
    EXPECT_EQ(index->pageOffsets[0].size(), 10u);
    EXPECT_EQ(plugin.prepareStream(&host, instance, 0, false), 0);
    EXPECT_EQ(index->pageOffsets[0].size(), 110u);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(plugin.prepareStream(&host, instance, 0, false), 1);
    const std::size_t pages = index->pageOffsets[0].size();
    // These bounds keep the file at a length that needs exactly two calls: beyond the 110 pages of
    // the first, within the 210 of the second.
    ASSERT_GT(pages, 110u);
    ASSERT_LT(pages, 210u);
    ASSERT_EQ(host.lines.size(), 1u);
    // rfind with position 0 can only match at the start, so this checks the beginning of the line
    // and leaves the rest open.
    EXPECT_EQ(host.lines[0].rfind(L"Ogg stream 0: " + std::to_wstring(pages) + L" pages, ", 0), 0u) << host.lines[0];

    StreamFormat format{};
    plugin.getFormat(instance, &format);
    EXPECT_EQ(format.byteLength, file.size());
    // A granule is the stream position at the end of its page, so the last one is the length in
    // frames: about 573300 for 13 s at 44.1 kHz.
    EXPECT_EQ(format.frameCount, index->pageGranules[0].back());
    EXPECT_NEAR(double(format.frameCount), 13.0 * 44100, 2048);
    EXPECT_EQ(format.sampleRate, 0.0f) << "the codec's business";
}

TEST_F(OggContainerTest, VorbisStreamSeeksToTheLastHeaderPageAndServesOnePagePerPacketRead)
{
    ASSERT_NE(open(vorbisFile(2.0)), nullptr);
    prepare(false);
    // The call is needed although it returns null: it hands the host the description checked
    // below, which is the whole first page with its Ogg header.
    EXPECT_EQ(plugin.createDecoder(&host, instance, 0, nullptr), nullptr) << "no decoder accepts Vorbis";
    const OggInstance& index = *static_cast<OggInstance*>(instance);
    const auto& offsets = index.pageOffsets[0];
    EXPECT_EQ(host.description.size(), std::size_t(offsets[1] - offsets[0]));
    EXPECT_EQ(Bytes(host.description.begin(), host.description.begin() + 4), (Bytes{'O', 'g', 'g', 'S'}));

    // Pages 0 and 1 both have granule 0; the seek takes the later one, so the reads below start at
    // page 1.
    EXPECT_EQ(plugin.seek(instance, 0, 0), 0);
    EXPECT_EQ(reader->getPosition(), offsets[1]) << "page 1 carries the last Vorbis header, granule 0";
    // An Ogg page has at most 65307 bytes (27 of header, 255 lacing values, 255 segments of 255),
    // so each one fits.
    Bytes buffer(70000);
    // The last page is left out because no following offset marks its end; streamEnd does that in
    // the read after the loop.
    for (std::size_t page = 1; page + 1 < offsets.size(); ++page)
        ASSERT_EQ(plugin.read(instance, buffer.data(), unsigned(buffer.size()), true), offsets[page + 1] - offsets[page])
            << "page " << page;
    EXPECT_EQ(plugin.read(instance, buffer.data(), unsigned(buffer.size()), true), index.streamEnd[0] - offsets.back());
    EXPECT_EQ(plugin.read(instance, buffer.data(), unsigned(buffer.size()), true), 0);
}

TEST_F(OggContainerTest, InterleavedLogicalStreamsAreNumberedByFirstAppearance)
{
    OggInstance* index = open(concat({oggPage(77, 0, 0, Bytes(30, 1)), oggPage(5, 0, 0, Bytes(30, 2)),
                                      oggPage(77, 1, 100, Bytes(30, 3)), oggPage(5, 1, 200, Bytes(30, 4))}));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(plugin.getStreamCount(&host, instance, nullptr), 2);
    EXPECT_THAT(index->serials, ElementsAre(77u, 5u));
    // Granules are kept per stream, so the 100 of serial 77 does not appear among those of serial
    // 5.
    EXPECT_THAT(index->pageGranules[1], ElementsAre(0, 200));
}

TEST_F(OggContainerTest, BrokenPagesEndTheIndexAtTheLastGoodPage)
{
    const Bytes first = oggPage(1, 0, 0, Bytes(40, 1));
    const Bytes second = oggPage(1, 1, 500, Bytes(40, 2));
    Bytes truncated = oggPage(1, 2, 900, Bytes(40, 3));
    // The header still promises 40 bytes of body, but only 35 follow.
    truncated.resize(truncated.size() - 5);
    // A page that is sound in itself, placed after the bad one to show that the index does not
    // pick up again behind a break.
    const Bytes fourth = oggPage(1, 3, 1000, Bytes(40, 4));
    const struct Case
    {
        const char* name;
        Bytes rest;
    } cases[] = {{"file ends inside a page", truncated},
                 {"sequence gap", concat({oggPage(1, 3, 900, Bytes(40, 3)), fourth})},
                 {"granule going backwards", concat({oggPage(1, 2, 400, Bytes(40, 3)), fourth})}};
    for (const Case& c : cases)
    {
        // Each pass opens a new file in the same fixture, so the instance of the pass before has
        // to be closed first.
        plugin.close(instance);
        OggInstance* index = open(concat({first, second, c.rest}));
        ASSERT_NE(index, nullptr) << c.name;
        // A break counts as the end of the stream, not as an error, so preparing still reports
        // completion.
        EXPECT_EQ(plugin.prepareStream(&host, instance, 0, false), 1) << c.name;
        EXPECT_THAT(index->pageGranules[0], ElementsAre(0, 500)) << c.name;
        // Both good pages take 68 bytes (27 of header, 1 lacing value, 40 of body), so the stream
        // ends at 136, where the bad page starts.
        EXPECT_EQ(index->streamEnd[0], std::int64_t(first.size() + second.size())) << c.name;
    }
}

TEST_F(OggContainerTest, VorbisCommentsAreReportedAsUtf8TagsByKey)
{
    // This makes a comment of 1028 bytes. Neither it nor the one without an equals sign gives a
    // tag, and TITLE behind them shows that both are stepped over by their full length.
    const std::string longComment = "COMMENT=" + std::string(1020, 'x');
    TagRecorder tags;
    ASSERT_NE(open(concat({oggPage(1, 0, 0, Bytes(30, 1)),
                           oggPage(1, 1, 0, commentPacket({"ARTIST=abcd", longComment, "NOEQUALS", "TITLE=Hé"}, 4))}),
                   &tags),
              nullptr);
    EXPECT_THAT(tags.tags, ElementsAre("3:ARTIST=abcd", "3:TITLE=Hé"));
}

TEST_F(OggContainerTest, CommentCountBeyondTheDataStopsAtTheEnd)
{
    TagRecorder tags;
    // The count promises over four billion comments but one follows. Reading has to end with the
    // data, and the comment already read is still reported.
    ASSERT_NE(open(concat({oggPage(1, 0, 0, Bytes(30, 1)), oggPage(1, 1, 0, commentPacket({"A=b"}, 0xffffffffu))}),
                   &tags),
              nullptr);
    EXPECT_THAT(tags.tags, ElementsAre("3:A=b"));
}

TEST_F(OggContainerTest, FilesMadeByTheEncoderReportTheirComments)
{
    const juce::File file = makeOggVorbisFile(juce::File::getSpecialLocation(juce::File::userHomeDirectory), 0.5,
                                              {"ARTIST=Abba", "ALBUM=Arrival"});
    TagRecorder tags;
    ASSERT_NE(open(fileBytes(file), &tags), nullptr);
    // ElementsAre also fixes the order and allows no further tag.
    EXPECT_THAT(tags.tags, ElementsAre("3:ARTIST=Abba", "3:ALBUM=Arrival"));
}

namespace
{
// The first logical stream's pages as an outside walk of the file reads them.
struct PageWalk
{
    // Parallel to `granules`: the same index means the same page.
    std::vector<std::int64_t> offsets;
    std::vector<std::int64_t> granules;
    std::int64_t end = 0; // after the stream's last page
};

PageWalk walkPages(const juce::File& file)
{
    // The script prints a pair per page, offset and granule, and a pair of the word "end" and the
    // end offset. With no output the walk stays empty, which the fixture's SetUp catches by its
    // page count.
    std::istringstream lines(runTool("python3", {std::string(VANTRELLE_TEST_SOURCE_DIR) + "/plugins/ogg_page_walk.py",
                                                 file.getFullPathName().toStdString()}));
    PageWalk walk;
    std::string first;
    std::int64_t second = 0;
    while (lines >> first >> second)
    {
        if (first == "end")
            walk.end = second;
        else
        {
            walk.offsets.push_back(std::stoll(first));
            walk.granules.push_back(second);
        }
    }
    return walk;
}

// A 13 s Vorbis file whose pages 60 to 62 say that no packet ends on them (granule -1), as pages
// inside a long packet do; the page search must step over them. The file is made once.
class OggPageSearchTest : public ContainerFixture<OggContainer, OggInstance>
{
protected:
    // The cases below use pages 40 to 52 as ordinary ones and a few pages after the gap, so the
    // gap must lie beyond 52 and the file must go on well past it.
    static constexpr std::size_t firstPageWithoutGranule = 60;
    static constexpr std::size_t pagesWithoutGranule = 3;

    static void SetUpTestSuite()
    {
        const juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
        const juce::File encodedFile = makeOggVorbisFile(folder, 13.0);
        Bytes bytes = fileBytes(encodedFile);
        ASSERT_FALSE(bytes.empty());
        const PageWalk encoded = walkPages(encodedFile);
        // The granule is the 8 bytes from byte 6 of the page, and all bits set reads as -1. The
        // page's stored checksum is left as it was.
        for (std::size_t page = firstPageWithoutGranule; page < firstPageWithoutGranule + pagesWithoutGranule; ++page)
            std::fill_n(bytes.begin() + encoded.offsets.at(page) + 6, 8, 0xff);
        const juce::File file = folder.getChildFile("granules.ogg");
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        // Set last, after the bytes are on disk for the script to read. A failed assertion above
        // leaves both pointers null, which SetUp checks in each test.
        fileContent = new Bytes(std::move(bytes));
        walk = new PageWalk(walkPages(file));
    }

    static void TearDownTestSuite()
    {
        delete fileContent;
        delete walk;
    }

    void SetUp() override
    {
        ASSERT_NE(walk, nullptr);
        ASSERT_GT(walk->granules.size(), 70u);
        ASSERT_EQ(walk->granules[firstPageWithoutGranule], -1) << "the walk reads the edited granules";
        ASSERT_NE(open(*fileContent), nullptr);
        prepare(false);
        // The index has to list the pages without a granule too, or the page numbers in the cases
        // would not match the walk's.
        ASSERT_EQ(static_cast<OggInstance*>(instance)->pageOffsets[0], walk->offsets);
    }

    static inline Bytes* fileContent = nullptr;
    static inline PageWalk* walk = nullptr;
};
} // namespace

// The page is the last one whose granule is not above the frame, but at most the second-to-last.
// Pre-roll then goes back that many pages, counting those without a granule, and stops at page 0.
// For g[40] + 5 with 3 pages of pre-roll that is page 37, and the result is g[40] + 5 - g[37].
TEST_F(OggPageSearchTest, SeekLandsOnThePageTheWalkGivesAndReturnsTheFramesToSkip)
{
    const auto& g = walk->granules;
    const std::size_t last = g.size() - 1;
    const std::size_t before = firstPageWithoutGranule - 1;
    const std::size_t after = firstPageWithoutGranule + pagesWithoutGranule;
    const struct Case
    {
        const char* name;
        std::int64_t frame;
        int preroll;
        std::size_t page;
    } cases[] = {
        {"a page's own granule", g[40], 0, 40},
        {"one frame past a page's granule", g[40] + 1, 0, 40},
        {"one frame before a page's granule", g[40] - 1, 0, 39},
        {"three pages of pre-roll", g[40] + 5, 3, 37},
        {"pre-roll reaching before the first page", g[3], 10, 0},
        {"inside the pages without a granule", (g[before] + g[after]) / 2, 0, before},
        {"one frame before the granule after them", g[after] - 1, 0, before},
        {"the granule after them", g[after], 0, after},
        {"pre-roll over them", g[after] + 1, 4, before},
        {"the last granule: the second-to-last page", g[last], 0, last - 1},
        {"beyond the last granule: the second-to-last page", g[last] + 100000, 0, last - 1},
        {"beyond the last granule with pre-roll", g[last] + 100000, 2, last - 3},
    };
    for (const Case& c : cases)
    {
        // The result is counted from the page reached after pre-roll, so it includes the pre-roll
        // frames.
        EXPECT_EQ(plugin.seek(instance, c.frame, c.preroll), int(c.frame - g[c.page])) << c.name;
        EXPECT_EQ(reader->getPosition(), walk->offsets[c.page]) << c.name;
        EXPECT_EQ(static_cast<OggInstance*>(instance)->pageCursor, c.page) << c.name;
    }
}

// The start is the page a seek without pre-roll finds. The end is where the first page with a
// granule of at least first + count stops: for g[50] that is offsets[51], and for g[50] + 1 it is
// offsets[52]. Pages with granule -1 are never taken as the end page, and past the last granule
// the stream's end is used.
TEST_F(OggPageSearchTest, ByteRangeRunsFromTheSeekPageToThePageAfterTheEndPage)
{
    const auto& g = walk->granules;
    const auto& offsets = walk->offsets;
    const std::size_t last = g.size() - 1;
    const std::size_t before = firstPageWithoutGranule - 1;
    const std::size_t after = firstPageWithoutGranule + pagesWithoutGranule;
    const struct Case
    {
        const char* name;
        std::int64_t first;
        std::int64_t count;
        std::int64_t start;
        std::int64_t end;
    } cases[] = {
        {"from one granule to another", g[40], g[50] - g[40], offsets[40], offsets[51]},
        {"one frame further", g[40] + 1, g[50] - g[40], offsets[40], offsets[52]},
        {"ending inside the pages without a granule", g[before] + 1, g[after] - g[before] - 2, offsets[before],
         offsets[after + 1]},
        {"starting inside them", g[before] + 1, g[after + 2] - g[before] - 1, offsets[before], offsets[after + 3]},
        {"ending on the last page", g[last - 1], 1, offsets[last - 1], walk->end},
        {"the whole stream", 0, g[last], offsets[1], walk->end},
        {"beyond the last granule", g[last] + 10, 1000, offsets[last - 1], walk->end},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so a call that writes nothing cannot pass on the values of the
        // case before.
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        plugin.getByteRange(instance, c.first, c.count, &start, &end);
        EXPECT_EQ(start, std::uint64_t(c.start)) << c.name;
        EXPECT_EQ(end, std::uint64_t(c.end)) << c.name;
    }
    std::uint64_t end = 0;
    plugin.getByteRange(instance, g[40], 1, nullptr, &end);
    EXPECT_EQ(end, std::uint64_t(offsets[42])) << "either end may be left out";
}

TEST(OggContainerInfo, DescribesTheContainerAndGivesFlagsWithoutAnInfo)
{
    OggContainer ogg;
    EXPECT_EQ(ogg.getInfo(nullptr), 3);
    ContainerInfo info{};
    EXPECT_EQ(ogg.getInfo(&info), 3);
    EXPECT_STREQ(info.description, L"OGG container plugin by Zembra AB");
    EXPECT_STREQ(info.shortName, L"OGG");
    // Stops the test on a wrong count, since the lines below index the list up to its fourth
    // entry.
    ASSERT_EQ(info.extensionCount, 4);
    EXPECT_STREQ(info.extensions[0], L"ogv");
    EXPECT_STREQ(info.extensions[3], L"ogg");
}
