/*
 * Writes clips to archives and reads them back, checking the values, the order of elements, the
 * text encoding and the handling of older or damaged data. Archives of older versions are made
 * here: a current clip is written as narrow XML, its elements are edited with regular expressions,
 * and the class version is lowered before loading. Speed maps are compared both in timeline and in
 * source positions, since a changing speed makes the two differ.
 */
#include "mixmodel/automation/PointBlockText.h"
#include "tests/mixmodel/support/ClipForms.h"
#include "tests/mixmodel/support/XmlForm.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>

using boost::serialization::make_nvp;

namespace
{
// Holds characters of two and of three bytes in UTF-8, some of them beyond Latin-1.
const juce::String nonAsciiTitle = juce::String::fromUTF8("Café Noir – ♫ Süd");

// Boost's XML archives put everything under a `boost_serialization` root; the second step is the
// name given to make_nvp.
const std::string clipPath = "/boost_serialization/audioClip";

// A clip with a title, a rising speed map and key points of its own.
void furnish(AudioClip& clip)
{
    clip.getGlobalContext().getFuzzyId().setTitle(nonAsciiTitle);
    clip.getGlobalContext().setZembraId("zem-1");
    clip.getLocalContext().setLibraryId(42);
    clip.setFilePath(juce::String::fromUTF8("/music/Été.mp3"));
    // These are source positions. The speed rises from 1 to 2, an average of 1.5, so source sample
    // 1500 falls at timeline sample 1000.
    clip.setSpeedMap({{0, 1.0f, 1}, {1500, 2.0f, 1}});
    // The point at 800 matches no point of the speed map, so key points derived from that map on
    // loading would be noticed.
    clip.setKeyEnvelope({{0, 0.0f, 1}, {800, 300.0f, 1}});
}
} // namespace

class AudioClipArchive : public ::testing::Test
{
protected:
    AudioClipArchive() { makeTestThreadTheMessageThread(); }
};

template <class Kind>
class AudioClipArchiveKinds : public AudioClipArchive
{
};
using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
// Runs each typed test once for narrow XML, wide XML and binary.
TYPED_TEST_SUITE(AudioClipArchiveKinds, ArchiveKinds);

TYPED_TEST(AudioClipArchiveKinds, ClipRoundTripsWithItsDefaultsMapsAndNonAsciiTitleInTheCLocale)
{
    // A null argument only queries the locale. Under "C" the title cannot survive by relying on a
    // UTF-8 locale.
    ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    AudioClip original;
    furnish(original);
    typename TypeParam::Stream stream;
    {
        // The writer must be destroyed before the stream is read, because Boost's XML archives
        // write their closing tags in the destructor.
        auto writer = TypeParam::openWriter(stream, 0);
        writer << make_nvp("audioClip", original);
    }
    AudioClip loaded;
    {
        auto reader = TypeParam::openReader(stream, 0);
        reader >> make_nvp("audioClip", loaded);
    }
    // furnish leaves tempo, channel and offset alone, so these three are a new clip's defaults
    // carried through the archive.
    EXPECT_EQ(loaded.getBpm(), 120.0);
    EXPECT_EQ(loaded.getChannel(), -1);
    EXPECT_EQ(loaded.getOffset(), 0);
    EXPECT_EQ(loaded.getLocalContext().getLibraryId(), 42);
    EXPECT_EQ(loaded.getGlobalContext().getZembraId(), "zem-1");
    const std::map<std::wstring, std::wstring> otherIds{{L"graceNoteId", L""}, {L"musicDnsId", L""}};
    EXPECT_EQ(loaded.getGlobalContext().getOtherIds(), otherIds);
    EXPECT_EQ(loaded.getGlobalContext().getFuzzyId().getTitle(), nonAsciiTitle);
    EXPECT_EQ(loaded.getTitle(), nonAsciiTitle);
    EXPECT_EQ(loaded.getFilePath(), juce::String::fromUTF8("/music/Été.mp3"));
    EXPECT_EQ(pointsOf(loaded.getTimelineSpeedMap()), pointsOf(original.getTimelineSpeedMap()));
    EXPECT_EQ(pointsOf(loaded.getSourceSpeedMap()), pointsOf(original.getSourceSpeedMap()));
    EXPECT_EQ(loaded.getKeyPoints(), original.getKeyPoints());
    EXPECT_NE(loaded.getEnvelope(2), nullptr);
}

TEST_F(AudioClipArchive, ElementsFollowInOrderUnderEachFlag)
{
    AudioClip clip;
    const std::string full = "PositionedEvent LocalContext GlobalContext FilePath Bpm Channel Offset "
                             "NonInterpolated PitchEnvelope KeyEnvelope VolumeEnvelope";
    // Without flags the clip writes its processing chain first. `withoutProcessingChain` drops
    // just that element, while `reducedArchive` drops it along with the file path, tempo, channel
    // and envelopes, so combining both flags changes nothing further.
    EXPECT_EQ(childNamesOf(narrowXmlOf(clip, 0), clipPath), "StreamedAudioProcess " + full);
    EXPECT_EQ(childNamesOf(narrowXmlOf(clip, archiving::withoutProcessingChain), clipPath), full);
    EXPECT_EQ(childNamesOf(narrowXmlOf(clip, archiving::reducedArchive), clipPath),
              "PositionedEvent LocalContext GlobalContext Offset NonInterpolated");
    EXPECT_EQ(childNamesOf(narrowXmlOf(clip, archiving::reducedArchive | archiving::withoutProcessingChain), clipPath),
              "PositionedEvent LocalContext GlobalContext Offset NonInterpolated");

    clip.setKeyEnvelope({{0, 0.0f, 1}, {800, 300.0f, 1}});
    // Structured envelopes keep the same elements in the same order; the key points become `item`
    // children instead of one text block. XPath counts from 1, so `item[2]` is the point at 800.
    const std::string structured = narrowXmlOf(clip, archiving::structuredEnvelopes);
    EXPECT_EQ(childNamesOf(structured, clipPath), "StreamedAudioProcess " + full);
    EXPECT_EQ(xpathOf(structured, "string(" + clipPath + "/KeyEnvelope/item[2]/position)"), "800");
    EXPECT_EQ(xpathOf(structured, "count(" + clipPath + "/KeyEnvelope/item)"), "2");

    EXPECT_EQ(childNamesOf(narrowXmlOf(clip), clipPath + "/GlobalContext"), "zembraId otherIds fuzzyId");
    EXPECT_EQ(childNamesOf(narrowXmlOf(clip), clipPath + "/GlobalContext/fuzzyId"), "artist album title genre");
    EXPECT_EQ(childNamesOf(narrowXmlOf(clip), clipPath + "/LocalContext"), "libraryID");
}

TEST_F(AudioClipArchive, NarrowTitleElementHoldsTheTitlesOwnUtf8Bytes)
{
    AudioClip clip;
    furnish(clip);
    const std::string xml = narrowXmlOf(clip);
    // The raw search proves that the bytes are written as they are. The XPath query alone would
    // also pass with character references, because the parser resolves them.
    EXPECT_NE(xml.find(nonAsciiTitle.toStdString()), std::string::npos);
    EXPECT_EQ(xpathOf(xml, "string(" + clipPath + "/GlobalContext/fuzzyId/title)"), nonAsciiTitle.toStdString());
    EXPECT_EQ(xpathOf(xml, "string(" + clipPath + "/FilePath)"), "/music/Été.mp3");
}

TEST_F(AudioClipArchive, KeyEnvelopeTextDecodesToTheKeyPointsInTheReferenceDecoder)
{
    AudioClip clip;
    // The fraction, the negative value and the differing tags show that each field keeps its own
    // type and place in the block. The tool prints a point per line as position, value and tag.
    clip.setKeyEnvelope({{0, 0.0f, 1}, {800, 300.0f, 3}, {4000, -1250.5f, 1}});
    const std::string text = xpathOf(narrowXmlOf(clip), "string(" + clipPath + "/KeyEnvelope)");
    EXPECT_EQ(blockTextTool({"decode-tagged", text}), "0 0 1\n800 300 3\n4000 -1250.5 1");
}

TEST_F(AudioClipArchive, VersionOneArchiveGetsKeyPointsThatFollowItsSpeedMap)
{
    AudioClip clip;
    clip.setSpeedMap({{0, 1.0f, 1}, {1500, 2.0f, 1}});
    std::string xml = narrowXmlOf(clip);
    // Key points are removed along with the version change, which leaves the loader only the speed
    // map to derive them from.
    xml = std::regex_replace(xml, std::regex("<KeyEnvelope>[^<]*</KeyEnvelope>"), "");
    AudioClip loaded;
    readNarrowXml(loaded, withClassVersion(xml, "audioClip", 2, 1));
    ASSERT_EQ(loaded.getKeyPoints().size(), 2u);
    EXPECT_EQ(loaded.getKeyPoints()[0], (AudioClip::speed_entry{0, 0.0f, 1}));
    // Doubling the speed raises the pitch by an octave, 1200 in key units, so speed 2 gives 1200
    // and speed 1 gives 0. The points stay at the source positions of the speed map.
    EXPECT_EQ(loaded.getKeyPoints()[1], (AudioClip::speed_entry{1500, 1200.0f, 1}));
}

TEST_F(AudioClipArchive, VersionZeroArchiveConvertsItsLiteEntries)
{
    AudioClip clip;
    clip.setSpeedMap({{0, 1.0f, 1}, {1500, 2.0f, 1}});
    std::string xml = narrowXmlOf(clip);
    xml = std::regex_replace(xml, std::regex("<KeyEnvelope>[^<]*</KeyEnvelope>|<NonInterpolated>[^<]*</NonInterpolated>"), "");
    // Renames the fields to the older names and appends .75 to each position. In the replacement
    // text `$1` ends at the dot, so 0 becomes 0.75. The load has to cut the fraction off: the
    // first point is expected at 0, where rounding would give 1.
    xml = std::regex_replace(xml, std::regex("<position>(\\d+)</position>\\s*<speed>([^<]*)</speed>"),
                             "<relativeGlobalPosition>$1.75</relativeGlobalPosition><startSpeed>$2</startSpeed>");
    AudioClip loaded;
    readNarrowXml(loaded, withClassVersion(xml, "audioClip", 2, 0));
    EXPECT_EQ(pointsOf(loaded.getTimelineSpeedMap()), (std::vector<std::pair<int, float>>{{0, 1.0f}, {1000, 2.0f}}));
    EXPECT_EQ(pointsOf(loaded.getSourceSpeedMap()), (std::vector<std::pair<int, float>>{{0, 1.0f}, {1500, 2.0f}}));
    EXPECT_EQ(loaded.getTimelineSpeedMap()[1].tag, 1);
    EXPECT_FALSE(loaded.isNonInterpolated());
}

TEST_F(AudioClipArchive, StepMapWithNonInterpolatedLoadsAsRamps)
{
    AudioClip clip;
    clip.setSpeedMap({{0, 1.0f, 1}, {1500, 2.0f, 1}});
    clip.setKeyEnvelope({{0, 0.0f, 1}, {1500, 1200.0f, 1}});
    std::string xml = narrowXmlOf(clip);
    // Only the flag changes here; the stored points stay those of the ramp.
    xml = std::regex_replace(xml, std::regex("<NonInterpolated>0</NonInterpolated>"), "<NonInterpolated>1</NonInterpolated>");
    AudioClip loaded;
    readNarrowXml(loaded, xml);
    // A step is expressed as a ramp by repeating the old value one sample before the next point:
    // speed 1 is held to 999 and jumps to 2 at 1000. Key points get the same treatment at 1499 and
    // 1500.
    EXPECT_EQ(pointsOf(loaded.getTimelineSpeedMap()),
              (std::vector<std::pair<int, float>>{{0, 1.0f}, {999, 1.0f}, {1000, 2.0f}}));
    EXPECT_EQ(pointsOf(loaded.getKeyPoints()), (std::vector<std::pair<int, float>>{{0, 0.0f}, {1499, 0.0f}, {1500, 1200.0f}}));
    // The steps now lie in the points themselves, so the flag has to be off or they would be
    // treated as steps again.
    EXPECT_FALSE(loaded.isNonInterpolated());
}

TEST_F(AudioClipArchive, StoredSpeedOfZeroOrBelowLoadsAsTheLowestSpeed)
{
    AudioClip clip;
    clip.setSpeedMap({{0, 1.0f, 1}});
    const std::string xml = narrowXmlOf(clip);
    // Negative zero compares equal to zero, so it is tried apart from the plainly negative value.
    for (const std::string stored : {"0", "-2", "-0"})
    {
        AudioClip loaded;
        readNarrowXml(loaded, std::regex_replace(xml, std::regex("<speed>[^<]*</speed>"), "<speed>" + stored + "</speed>"));
        // The value is raised to 0.05 and the point kept. A speed of zero would never advance
        // through the source, leaving no finite timeline position for later samples.
        EXPECT_EQ(pointsOf(loaded.getTimelineSpeedMap()), (std::vector<std::pair<int, float>>{{0, 0.05f}})) << stored;
        EXPECT_EQ(pointsOf(loaded.getSourceSpeedMap()), (std::vector<std::pair<int, float>>{{0, 0.05f}})) << stored;
    }
}

TEST_F(AudioClipArchive, StreamFormReadsBackAndCommitsTheMaps)
{
    AudioClip original;
    furnish(original);
    std::stringstream stream;
    original.writeToStream(stream, 0);

    AudioClip loaded;
    // The length below is worked out from this stored length: 1000 + 28500 / 2 = 15250 timeline
    // samples.
    loaded.setStoredLength(30000.0);
    ASSERT_TRUE(loaded.readFromStream(stream, 0));
    EXPECT_EQ(loaded.getTitle(), nonAsciiTitle);
    // 1000 timeline samples cover the first 1500 source samples; then the speed stays 2.
    EXPECT_EQ(loaded.getLength(), 1000.0 + (30000.0 - 1500.0) / 2.0);
    // The render map is compared only after the staged maps have been taken over, the step that
    // makes a loaded map available to rendering.
    loaded.takeStagedMaps();
    EXPECT_EQ(pointsOf(loaded.getRenderSpeedMap()), pointsOf(original.getTimelineSpeedMap()));
}

TEST_F(AudioClipArchive, KeyBlockCountingMorePointsThanItHoldsFailsTheStreamRead)
{
    AudioClip clip;
    clip.setKeyEnvelope({{0, 0.0f, 1}});
    std::stringstream stream;
    clip.writeToStream(stream, 0);
    std::string bytes = stream.str();

    // The text of the clip's single key point, as the stream holds it, used to find the place to
    // damage.
    const std::string honest = fieldsToBlockText({0, 0, 1}, 3);
    const std::uint8_t overCounted[16] = {200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    const std::string crafted = juce::MemoryBlock(overCounted, sizeof overCounted).toBase64Encoding().toStdString();
    // Equal sizes mean the swap moves nothing that follows in the stream, so the failure comes
    // from the block's count and not from shifted data.
    ASSERT_EQ(crafted.size(), honest.size());
    const std::size_t at = bytes.find(honest);
    // Without a match there would be nothing to damage, and replace would throw on `npos`.
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, honest.size(), crafted);

    std::stringstream damaged(bytes);
    AudioClip loaded;
    // The damage has to come back as false from the read, not as an exception out of it.
    EXPECT_FALSE(loaded.readFromStream(damaged, 0));
}
