/*
 * Checks the text form in which selections of tracks, mixes and cases travel through a drag. The
 * writers turn a repository and a list of ids into one XML element, where the repository decides
 * the source attribute and the ids become child elements in their given order. The tests query
 * that text with XPath or hand it back to the parsers, and they also feed the parsers text written
 * by hand.
 */
#include "exchange/drag/DragDescriptions.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/mixmodel/support/XmlForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Ids = std::vector<juce::int64>;

class DragDescriptions : public ::testing::Test
{
protected:
    // The writers are handed repositories of this singleton, so it is deleted after each test to
    // keep one test's library out of the next.
    ~DragDescriptions() override { RepositoryHolder::deleteInstance(); }
};

TEST_F(DragDescriptions, ATrackSelectionIsOneLineNamingItsLibraryAndItsIdsInOrder)
{
    const auto computer = makeTracksDragDescription(RepositoryHolder::getComputerRepository(), {40, 12, -3});
    EXPECT_FALSE(computer.containsAnyOf("\r\n")) << computer;
    EXPECT_FALSE(computer.startsWith("<?xml")) << computer;
    const auto xml = computer.toStdString();
    EXPECT_EQ(xpathOf(xml, "string(/tracks/@source)"), "computer");
    EXPECT_EQ(xpathOf(xml, "count(/tracks/*)"), "3");
    // The closing count of 1 shows that localID is a child's sole attribute. That matters because
    // the readers take the first attribute, whatever its name.
    EXPECT_EQ(xpathOf(xml, "concat(name(/tracks/*[1]),' ',/tracks/track[1]/@localID,' ',/tracks/track[2]/@localID,"
                           "' ',/tracks/track[3]/@localID,' ',count(/tracks/track[1]/@*))"),
              "track 40 12 -3 1");

    // A repository opened on another database file is written as "device", and an empty selection
    // still yields a root element, here with 0 children.
    const auto devicePath = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("device.db");
    MusicRepository device(devicePath.getFullPathName(), MusicRepository::libraryFlags, 10, "test");
    EXPECT_EQ(xpathOf(makeTracksDragDescription(&device, {}).toStdString(), "concat(/tracks/@source,count(/*/*))"),
              "device0");
}

TEST_F(DragDescriptions, WrittenTracksReadBack)
{
    // The middle id is 2^53 + 1, which a double cannot hold, so the round trip fails if ids pass
    // through floating point. The writer also has to accept a null repository.
    const Ids ids{7, 9007199254740993, 0};
    EXPECT_EQ(parseTrackDragDescription(makeTracksDragDescription(nullptr, ids)), ids);
}

TEST_F(DragDescriptions, IdDescriptionsNameEachChildForTheKindAndReadBack)
{
    const Ids ids{5, 2};
    for (const auto* kind : {"cases", "mixs"})
    {
        const auto text = makeIdDragDescription(kind, RepositoryHolder::getComputerRepository(), ids);
        const auto root = std::string(kind);
        // Dropping the last letter gives the child's name: "cases" holds "case" elements and
        // "mixs" holds "mix" elements.
        const auto child = root.substr(0, root.size() - 1);
        EXPECT_EQ(xpathOf(text.toStdString(), "concat(/" + root + "/@source,' ',count(/" + root + "/" + child +
                                                  "),' ',/" + root + "/" + child + "[1]/@localID)"),
                  "computer 2 5");
        EXPECT_EQ(parseIdDragDescription(text, kind), ids);
    }
}

struct ReadCase
{
    const char* text;
    Ids tracks, mixes, cases;
};

TEST_F(DragDescriptions, EachReaderTakesTheFirstAttributeOfEveryChildOfItsOwnRoots)
{
    // Root names match in any letter case, while child names do not matter. The first attribute
    // wins, so extra="8" ahead of localID="5" gives 8. "12abc" gives 12, and a value without a
    // leading number or a child without attributes gives 0 instead of being dropped.
    const std::vector<ReadCase> cases{
        {R"(<tracks source="computer"/>)", {}, {}, {}},
        {R"(<TRACKS source="device"><track localID="5"/></TRACKS>)", {5}, {}, {}},
        {R"(<tracks><track extra="8" localID="5"/><other localID="6"/></tracks>)", {8, 6}, {}, {}},
        {R"(<tracks><track localID="12abc"/><track localID="x"/><track/></tracks>)", {12, 0, 0}, {}, {}},
        {R"(<itemFromMixView source="computer"><item localID="3"/></itemFromMixView>)", {3}, {}, {}},
        {R"(<Mixs><mix localID="4"/><mix localID="2"/></Mixs>)", {}, {4, 2}, {}},
        {R"(<cases><case localID="11"/></cases>)", {}, {}, {11}},
        {R"(<row localID="1"/>)", {}, {}, {}},
        {"/home/user/Music/a.mp3\n/home/user/Music/b.mp3", {}, {}, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(parseTrackDragDescription(c.text), c.tracks) << c.text;
        EXPECT_EQ(parseMixDragDescription(c.text), c.mixes) << c.text;
        EXPECT_EQ(parseCaseDragDescription(c.text), c.cases) << c.text;
    }
}

TEST_F(DragDescriptions, OnlyTheExactSourceComputerOrTextThatIsNotXmlComesFromTheComputer)
{
    const std::vector<std::pair<const char*, bool>> cases{
        {R"(<tracks source="computer"/>)", true},  {R"(<mixs source="device"/>)", false},
        {R"(<tracks source="Computer"/>)", false}, {R"(<tracks/>)", false},
        {"/home/user/Music/a.mp3", true},          {"", true},
    };
    for (const auto& [text, computer] : cases)
        EXPECT_EQ(isComputerDragSource(text), computer) << text;
}
} // namespace
