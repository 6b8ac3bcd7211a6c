/*
 * Checks the archived form of positioned events, first as literal XML and then as a round trip.
 * The XML tests write an event through narrowXmlOf and query the text by path, so a renamed, added
 * or reordered element shows up as a mismatch. The typed fixture saves and reloads an event under
 * several archive kinds and compares the two objects.
 */
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "tests/mixmodel/support/XmlForm.h"
#include "tests/support/ArchiveKinds.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
template <class Event>
std::string narrowXmlOf(Event& event)
{
    std::stringstream stream;
    {
        // The writer has a scope of its own because a Boost XML archive writes its closing root
        // tag when it is destroyed; text taken before that would be incomplete.
        auto writer = archiving::openNarrowXmlWriter(stream, 0);
        writer << boost::serialization::make_nvp("Event", event);
    }
    return stream.str();
}

// A trimmed placement with an identifier.
template <class Event>
void placeAsSample(Event& event)
{
    // Called for its effect only; the result is dropped.
    event.getSessionEventId();
    event.setLength(2000.0);
    event.setLeftOffset(150.0);
    event.setStart(4000.0, false, false, false);
    event.setRightOffset(50.0);
}
} // namespace

TEST(EventArchiveForm, PlacementIsSixElementsInOrder)
{
    PositionedEvent event(true);
    placeAsSample(event);
    const std::string xml = narrowXmlOf(event);
    // The names are compared as one string, so their order is pinned as well as their spelling.
    EXPECT_EQ(childNamesOf(xml, "/boost_serialization/Event"), "Start Length LOffset ROffset LimitSize SessionEventId");
    EXPECT_EQ(xpathOf(xml, "string(/boost_serialization/Event/SessionEventId)"), event.getSessionEventId().toStdString());
}

TEST(EventArchiveForm, MarkerAndCueHoldOnlyTheirPlacement)
{
    MarkerPositionedEvent marker;
    CuePositionedEvent cue;
    for (const std::string& xml : {narrowXmlOf(marker), narrowXmlOf(cue)})
    {
        EXPECT_EQ(childNamesOf(xml, "/boost_serialization/Event"), "PositionedEvent");
        EXPECT_EQ(xpathOf(xml, "count(/boost_serialization/Event/PositionedEvent/*)"), "6");
    }
}

TEST(EventArchiveForm, PlainEventHasNoStreamForm)
{
    PositionedEvent event(true);
    std::stringstream stream;
    event.writeToStream(stream, 0);
    EXPECT_TRUE(stream.str().empty());
    MarkerPositionedEvent().writeToStream(stream, 0);
    // The marker has just been asked to write to the same stream, so the read must fail whatever
    // that call left there.
    EXPECT_FALSE(event.readFromStream(stream, 0));
}

TEST(EventArchiveForm, DamagedStreamFailsTheRead)
{
    std::stringstream stream("not an archive");
    CuePositionedEvent cue;
    // The failure has to come back as false: an exception escaping from the read would fail the
    // test too.
    EXPECT_FALSE(cue.readFromStream(stream, 0));
}

template <class Kind>
class EventRoundTripTest : public ::testing::Test
{
protected:
    template <class Event>
    void expectRoundTrip(Event& original, Event& copy)
    {
        placeAsSample(original);
        typename Kind::Stream stream;
        {
            // The writer must be destroyed before the reader opens the same stream, or the end of
            // the archive could be missing.
            auto writer = Kind::openWriter(stream, 0);
            writer << boost::serialization::make_nvp("Event", original);
        }
        {
            auto reader = Kind::openReader(stream, 0);
            reader >> boost::serialization::make_nvp("Event", copy);
        }
        EXPECT_TRUE(copy.isEqual(original));
        // Compared separately, so the check does not depend on isEqual looking at the identifier.
        EXPECT_EQ(copy.getSessionEventId(), original.getSessionEventId());
    }
};
using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(EventRoundTripTest, ArchiveKinds);

TYPED_TEST(EventRoundTripTest, EveryEventClassComesBackEqual)
{
    // The plain and cue copies are built with the opposite flag from their originals, so they do
    // not start out alike.
    PositionedEvent plain(true), plainCopy(false);
    MarkerPositionedEvent marker(true), markerCopy;
    CuePositionedEvent cue(false), cueCopy(true);
    this->expectRoundTrip(plain, plainCopy);
    this->expectRoundTrip(marker, markerCopy);
    this->expectRoundTrip(cue, cueCopy);
}
