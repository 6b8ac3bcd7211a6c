/*
 * Checks how a transition is stored and restored, including its fade curve, crossfade type and
 * beat matching. A shaped sample is written as narrow XML, whose elements are inspected or
 * rewritten into older class versions before loading. A typed test repeats the round trip for each
 * archive kind, and the last test covers the snapshot stream. Curve positions are stored as 32-bit
 * fractions of the length, which explains the large integers expected here.
 */
#include "mixmodel/archive/TransitionArchiveIdentity.h"
#include "tests/mixmodel/support/XmlForm.h"
#include "tests/support/ArchiveKinds.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

using boost::serialization::make_nvp;

namespace
{
// A transition over 0 ... 8000 with a rising curve, crossfade type 3 and beat matching.
void shapeSample(TransitionAudioProcess& transition)
{
    // The end is set before the points are added because their positions are kept as fractions of
    // the visible length, here 8000.
    transition.setEnd(8000);
    transition.prepare(64, true);
    transition.getFadeEnvelope(true)->addPoint(0, 0.0);
    transition.getFadeEnvelope(true)->addPoint(2000, 0.7);
    transition.getFadeEnvelope(true)->addPoint(8000, 1.0);
    transition.setCrossfadeType(3);
}

std::string narrowXmlOf(TransitionAudioProcess& transition, unsigned flags = 0)
{
    std::stringstream stream;
    {
        // The writer has to be destroyed before the text is taken, as that is when the closing
        // root tag is written.
        auto writer = archiving::openNarrowXmlWriter(stream, flags);
        writer << make_nvp("Transition", transition);
    }
    return stream.str();
}

void load(const std::string& xml, TransitionAudioProcess& transition)
{
    std::stringstream stream(xml);
    auto reader = archiving::openNarrowXmlReader(stream, 0);
    reader >> make_nvp("Transition", transition);
}

std::string withVersion(const std::string& xml, int version)
{
    return withClassVersion(xml, "Transition", 3, version);
}
} // namespace

TEST(TransitionArchiveForm, ElementsInOrderAndNoCurveWhenReduced)
{
    TransitionAudioProcess transition;
    shapeSample(transition);
    EXPECT_EQ(childNamesOf(narrowXmlOf(transition), "/boost_serialization/Transition"),
              "AudioProcess PositionedEvent BeatMatch Envelope CrossfadeType");
    EXPECT_EQ(childNamesOf(narrowXmlOf(transition, archiving::reducedArchive), "/boost_serialization/Transition"),
              "AudioProcess PositionedEvent BeatMatch CrossfadeType");
    // XPath counts from 1, so item[2] is the point at 2000. 2000 / 8000 is 0.25, and 0.25 *
    // 4294967295 = 1073741823.75 is cut to 1073741823.
    EXPECT_EQ(xpathOf(narrowXmlOf(transition), "string(/boost_serialization/Transition/Envelope/item[2]/first)"),
              "1073741823");
}

TEST(TransitionArchiveVersions, Version2NeverMatchesBeatsAndVersion0ConvertsFractions)
{
    TransitionAudioProcess written;
    shapeSample(written);
    const std::string current = narrowXmlOf(written);

    TransitionAudioProcess fromVersion2;
    // Only the version number in the text changes, so beat matching comes back off because of the
    // version. The curve and the crossfade type still load as stored.
    load(withVersion(current, 2), fromVersion2);
    EXPECT_FALSE(fromVersion2.getBeatMatch());
    EXPECT_EQ(fromVersion2.getFadePoints(), written.getFadePoints());
    EXPECT_EQ(fromVersion2.getCrossfadeType(), 3);

    // Version 0 holds positions as plain fractions from 0 to 1. On loading, 0.25 becomes
    // 1073741823 and 1 becomes 4294967295, the largest 32-bit value, while the levels 0.5 and 0.75
    // are kept.
    const std::string doublePairs =
        "<Envelope class_id=\"3\" tracking_level=\"0\" version=\"0\"><count>2</count><item_version>0</item_version>"
        "<item class_id=\"4\" tracking_level=\"0\" version=\"0\"><first>0.25</first><second>0.5</second></item>"
        "<item><first>1</first><second>0.75</second></item></Envelope>";
    const std::string version0 = std::regex_replace(
        std::regex_replace(withVersion(current, 0), std::regex("<Envelope[\\s\\S]*</Envelope>"), doublePairs),
        std::regex("<CrossfadeType>3</CrossfadeType>"), "");
    TransitionAudioProcess fromVersion0;
    load(version0, fromVersion0);
    EXPECT_EQ(fromVersion0.getFadePoints(),
              (std::vector<TransitionAudioProcess::FadePoint>{{1073741823u, 0.5f}, {4294967295u, 0.75f}}));
    // With the CrossfadeType element taken out of the text, the loaded transition ends up with
    // type 1.
    EXPECT_EQ(fromVersion0.getCrossfadeType(), 1);
    EXPECT_FALSE(fromVersion0.getBeatMatch());
}

// Holds no state; it exists so that the test below runs once for each archive kind through
// TypeParam.
template <class Kind>
class TransitionRoundTripTest : public ::testing::Test
{
};
using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(TransitionRoundTripTest, ArchiveKinds);

TYPED_TEST(TransitionRoundTripTest, TransitionComesBackEqual)
{
    TransitionAudioProcess original, copy;
    shapeSample(original);
    typename TypeParam::Stream stream;
    {
        auto writer = TypeParam::openWriter(stream, 0);
        writer << make_nvp("Transition", original);
    }
    {
        auto reader = TypeParam::openReader(stream, 0);
        // Loads into an existing object by reference, so nothing is allocated for the caller to
        // own, unlike a load through a pointer.
        reader >> make_nvp("Transition", copy);
    }
    EXPECT_TRUE(copy.isEqual(original));
    EXPECT_EQ(copy.getFadePoints(), original.getFadePoints());
    EXPECT_TRUE(copy.getBeatMatch());
    EXPECT_EQ(copy.getCrossfadeType(), 3);
}

TEST(TransitionSnapshot, SnapshotRestoresThePointsAndADamagedOneFails)
{
    TransitionAudioProcess transition;
    shapeSample(transition);
    std::stringstream snapshot;
    transition.writeToStream(snapshot, 0);
    // Clearing the curve first proves that the three points come from the snapshot and not from
    // what the object still held.
    transition.getFadeEnvelope(true)->clear();
    ASSERT_TRUE(transition.readFromStream(snapshot, 0));
    EXPECT_EQ(transition.getFadeEnvelope(true)->getNumPoints(), 3);
    std::stringstream damaged("damaged");
    // Unreadable data is reported by the return value; an exception leaving readFromStream would
    // fail the test.
    EXPECT_FALSE(transition.readFromStream(damaged, 0));
}
