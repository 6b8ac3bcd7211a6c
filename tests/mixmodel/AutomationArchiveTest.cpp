/*
 * Saves an automated knob through Boost archives and reads it back, checking the stored text as
 * well as the loaded points. The fixture builds one automation; xmlOf turns it into XML, which the
 * tests query by XPath or rewrite with regular expressions before load feeds it to a fresh
 * automation. Points are normalised from 0 to 1 in memory but stored as display values, here -100
 * to 6 dB, so a conversion runs in each direction. Older layouts must still load, and damaged
 * blocks must be refused.
 */
#include "mixmodel/archive/AutomationArchiveIdentity.h"
#include "tests/mixmodel/support/AutomationFixture.h"
#include "tests/mixmodel/support/BlockTextTool.h"
#include "tests/mixmodel/support/XmlForm.h"
#include "tests/support/ArchiveKinds.h"
#include "tests/support/TestPaths.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

// Registers the knob class so that archives can write and recreate it through a base pointer. This
// belongs in one source file, after the headers of the archives it must work with.
BOOST_CLASS_EXPORT_IMPLEMENT(KnobProcess)

using boost::serialization::make_nvp;

namespace
{
const std::string envelopePath = "/boost_serialization/Automation/AutomationMap/item/second/Envelope";

// A knob automated over 0 ... 4000 with its gain at 0.123 from 0 and 1.0 from 1000.
class AutomationArchive : public ::testing::Test
{
protected:
    AutomationArchive()
    {
        automation.addProcess(new KnobProcess());
        automation.setEnd(4000);
        Envelope* gain = nullptr;
        automation.getEnvelope(0, &gain);
        // movePoint takes position and value by reference, so it needs variables. Point 0 exists
        // already and just gets a new value.
        double position = 0;
        double value = 0.123;
        gain->movePoint(0, position, value);
        gain->addPoint(1000, 1.0);
    }

    std::string xmlOf(unsigned flags = 0)
    {
        std::stringstream stream;
        {
            // The writer adds the closing XML tag in its destructor, so it must be gone before the
            // text is taken from the stream.
            auto writer = archiving::openNarrowXmlWriter(stream, flags);
            writer << make_nvp("Automation", automation);
        }
        return stream.str();
    }

    static void load(const std::string& xml, AutomatedAudioProcess& into)
    {
        std::stringstream stream(xml);
        auto reader = archiving::openNarrowXmlReader(stream, 0);
        reader >> make_nvp("Automation", into);
    }

    static std::vector<StoredPoint> gainPoints(const AutomatedAudioProcess& loaded)
    {
        return loaded.getAutomationMap().at("Knob-Gain").points;
    }

    AutomatedAudioProcess automation;
};

std::string withTextEnvelope(const std::string& xml, const std::string& text)
{
    // Replaces every Envelope element that holds plain text. One with child nodes does not match,
    // because [^<]* stops at the first tag.
    return std::regex_replace(xml, std::regex("<Envelope>[^<]*</Envelope>"), "<Envelope>" + text + "</Envelope>");
}
} // namespace

TEST_F(AutomationArchive, StoredBlockHoldsDisplayValuesInTheDisplayPrecision)
{
    const std::string text = xpathOf(xmlOf(), "string(" + envelopePath + ")");
    // -100 + 0.123 * 106 = -86.96 is stored as -87, and 1.0 as 6. Encoding the rounded numbers
    // again must give the same text.
    EXPECT_EQ(blockTextTool({"decode", text}), "0 -87\n1000 6");
    EXPECT_EQ(blockTextTool({"encode", "0", "-87", "1000", "6"}), text);
}

TEST_F(AutomationArchive, StructuredFlagWritesOnePosValNodePerPoint)
{
    const std::string xml = xmlOf(archiving::structuredEnvelopes);
    EXPECT_EQ(xpathOf(xml, "count(" + envelopePath + "/item)"), "2");
    EXPECT_EQ(childNamesOf(xml, envelopePath + "/item[2]"), "pos val");
    EXPECT_EQ(xpathOf(xml, "number(" + envelopePath + "/item[2]/val)"), "6");
}

TEST_F(AutomationArchive, LoadedDisplayValuesAreNormalisedThroughTheParameter)
{
    const std::string text = blockTextTool({"encode", "0", "6", "500", "-100"});
    AutomatedAudioProcess loaded;
    load(withTextEnvelope(xmlOf(), text), loaded);
    const auto points = gainPoints(loaded);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].value, 1.0f);
    EXPECT_EQ(points[1].position, 500);
    EXPECT_EQ(points[1].value, 0.0f);
}

TEST_F(AutomationArchive, OldestFormLoadsFirstSecondNodes)
{
    struct Case
    {
        int nodeVersion;
        const char* second;
        float expected;
    };
    const std::string xml = xmlOf();
    std::smatch ids;
    int lastId = 0;
    // Finds the highest class number in use, so that the node class inserted below can take the
    // next one.
    for (auto it = xml.cbegin(); std::regex_search(it, xml.cend(), ids, std::regex("class_id=\"(\\d+)\"")); it = ids[0].second)
        lastId = std::max(lastId, std::stoi(ids[1]));
    // Nodes of version 0 hold the normalised value, those of version 1 the display value: (-47 +
    // 100) / 106 = 0.5. The position 10.7 is cut to 10 in both.
    for (const Case& c : {Case{0, "0.25", 0.25f}, Case{1, "-47", 0.5f}})
    {
        SCOPED_TRACE(c.nodeVersion);
        const std::string nodes = "<count>1</count><item_version>0</item_version><item class_id=\"" +
                                  std::to_string(lastId + 1) + "\" tracking_level=\"0\" version=\"" +
                                  std::to_string(c.nodeVersion) + "\"><first>10.7</first><second>" + c.second +
                                  "</second></item>";
        std::string old = withTextEnvelope(xml, "");
        old = std::regex_replace(old, std::regex("<Envelope></Envelope>"), "<Envelope>" + nodes + "</Envelope>");
        // Marks the enclosing record as version 0, the layout with point nodes. The quote after $1
        // also keeps the zero apart from the group number, which could otherwise read as $10.
        old = std::regex_replace(old, std::regex("(<second class_id=\"\\d+\" tracking_level=\"0\" version=)\"1\""),
                                 "$1\"0\"");
        AutomatedAudioProcess loaded;
        load(old, loaded);
        const auto points = gainPoints(loaded);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].position, 10);
        EXPECT_NEAR(points[0].value, c.expected, 1e-6);
    }
}

TEST_F(AutomationArchive, CraftedBlocksFailTheStreamLoad)
{
    std::stringstream good;
    automation.writeToStream(good, 0);
    const std::string stored = good.str();
    const std::string text = xpathOf(xmlOf(), "string(" + envelopePath + ")");
    ASSERT_NE(stored.find(text), std::string::npos);
    const std::uint8_t countTooLarge[20] = {0xff, 0xff, 0xff, 0x0f};
    // The text of a juce::MemoryBlock is its byte count, a dot and the encoded bytes. The first
    // entry is well formed and wrong in its content; the second announces 999999999 bytes but
    // brings just text.size() - 10 characters.
    const std::string crafted[] = {
        juce::MemoryBlock(countTooLarge, sizeof countTooLarge).toBase64Encoding().toStdString(),
        "999999999." + std::string(text.size() - 10, 'A'),
    };
    for (const std::string& bad : crafted)
    {
        SCOPED_TRACE(bad);
        // Equal length keeps the rest of the stream in place, so the block is the one thing that
        // differs.
        ASSERT_EQ(bad.size(), text.size());
        std::string changed = stored;
        changed.replace(changed.find(text), text.size(), bad);
        std::stringstream stream(changed);
        AutomatedAudioProcess loaded;
        EXPECT_FALSE(loaded.readFromStream(stream, 0));
    }
    std::stringstream again(stored);
    AutomatedAudioProcess loaded;
    EXPECT_TRUE(loaded.readFromStream(again, 0));
}

template <class Kind>
class AutomationRoundTrip : public AutomationArchive
{
};

using ArchiveKindList = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(AutomationRoundTrip, ArchiveKindList);

// The test class derives from a base that depends on the archive kind, so the fixture's members
// must be reached through this->.
TYPED_TEST(AutomationRoundTrip, PointsPlacementAndChainSurvive)
{
    typename TypeParam::Stream stream;
    {
        auto writer = TypeParam::openWriter(stream, 0);
        writer << make_nvp("Automation", this->automation);
    }
    AutomatedAudioProcess loaded;
    {
        auto reader = TypeParam::openReader(stream, 0);
        reader >> make_nvp("Automation", loaded);
    }
    EXPECT_EQ(loaded.getVisibleEnd(), 4000);
    EXPECT_EQ(loaded.getTypeCode(), this->automation.getTypeCode());
    const auto points = this->gainPoints(loaded);
    ASSERT_EQ(points.size(), 2u);
    // 0.123 comes back as (-87 + 100) / 106 = 0.12264, because the stored display value is
    // rounded.
    EXPECT_NEAR(points[0].value, 13.0 / 106.0, 1e-6);
    EXPECT_EQ(points[1].position, 1000);
    EXPECT_EQ(points[1].value, 1.0f);
}
