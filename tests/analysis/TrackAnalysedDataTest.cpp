/*
 * Tests how the analysis result of a track is turned into XML text and back. Most tests save an
 * object through savedText, change the text or leave it alone, and load it into a second object
 * whose members show what arrived. The saved text stops after the item and leaves the root element
 * open, which loadFromXml accepts but an XML tool does not. Saving and loading also reset the
 * modified mark that the setters leave.
 */
#include "analysis/store/TrackAnalysedData.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
// saveToXml returns an error text, empty on success. Saving also clears the object's modified
// mark, which one test relies on.
juce::String savedText(TrackAnalysedData& data)
{
    juce::String text;
    EXPECT_TRUE(data.saveToXml(text).isEmpty());
    return text;
}
} // namespace

TEST(TrackAnalysedData, FreshObjectRoundTripsToTheDefaultsUnmodified)
{
    TrackAnalysedData fresh;
    const auto text = savedText(fresh);
    TrackAnalysedData loaded;
    // Values other than the defaults, so that the load has to overwrite each member; they also
    // mark the object as modified, which the load must undo.
    loaded.setNormalizeFactor(3.0f);
    loaded.setBeatStartOffset(44);
    loaded.setRealBeatLocations("x");
    ASSERT_TRUE(loaded.loadFromXml(text));
    EXPECT_EQ(loaded.getNormalizeFactor(), 1.0f);
    EXPECT_EQ(loaded.getBeatStartOffset(), 0);
    EXPECT_EQ(loaded.getRealBeatLocations(), "");
    EXPECT_FALSE(loaded.isModified());
}

TEST(TrackAnalysedData, SettersMarkModifiedAndSavingClearsIt)
{
    TrackAnalysedData data;
    EXPECT_FALSE(data.isModified());
    data.setBeatStartOffset(7);
    EXPECT_TRUE(data.isModified());
    savedText(data);
    EXPECT_FALSE(data.isModified());
}

TEST(TrackAnalysedData, RejectsTextThatIsNoArchiveOfThisItem)
{
    TrackAnalysedData data;
    EXPECT_FALSE(data.loadFromXml("not an archive"));
    TrackAnalysedData other;
    // Renames the start and end tags alike, so the tags still match and only the item's name is
    // wrong.
    const auto renamed = savedText(other).replace("TrackAnalysedData", "TrackAnalysedDatum");
    EXPECT_FALSE(data.loadFromXml(renamed));
}

TEST(TrackAnalysedData, SavedTextEndsAfterItsItemAndReadsBackInXmllint)
{
    TrackAnalysedData data;
    data.setNormalizeFactor(2.5f);
    data.setBeatStartOffset(440320);
    data.setRealBeatLocations("12.eJzz");
    const auto text = savedText(data);
    EXPECT_TRUE(text.trimEnd().endsWith("</TrackAnalysedData>"));

    TrackAnalysedData loaded;
    ASSERT_TRUE(loaded.loadFromXml(text));
    EXPECT_EQ(loaded.getNormalizeFactor(), 2.5f);
    EXPECT_EQ(loaded.getBeatStartOffset(), 440320);
    EXPECT_EQ(loaded.getRealBeatLocations(), "12.eJzz");

    const auto path = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("result.xml");
    // Adds the end tag that the saved text lacks, since xmllint needs a complete document. The
    // unnamed stream closes at the end of this statement, before xmllint reads the file.
    std::ofstream(path.getFullPathName().toStdString()) << text << "</boost_serialization>\n";
    const auto member = [&](const std::string& name)
    {
        return runTool("xmllint", {"--xpath", "string(/boost_serialization/TrackAnalysedData/" + name + ")",
                                   path.getFullPathName().toStdString()});
    };
    // The float is written with nine decimals, enough digits to read back the same value. The
    // newline comes from xmllint.
    EXPECT_EQ(member("normalizeFactor"), "2.500000000e+00\n");
    EXPECT_EQ(member("beatStartOffset"), "440320\n");
    EXPECT_EQ(member("realBeatLocations"), "12.eJzz\n");
}

// The text travels to the device: a change in the archive library's output must
// be noticed.
TEST(TrackAnalysedData, SavedTextOfOneObjectIsPinned)
{
    TrackAnalysedData data;
    data.setNormalizeFactor(1.25f);
    data.setBeatStartOffset(1024);
    data.setRealBeatLocations("4.AAAA");
    // The tabs, the final newline and the missing end tag of the root all belong to the expected
    // text.
    EXPECT_EQ(savedText(data), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                               "<!DOCTYPE boost_serialization>\n"
                               "<boost_serialization signature=\"serialization::archive\" "
                               "version=\"18\">\n"
                               "<TrackAnalysedData class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
                               "\t<normalizeFactor>1.250000000e+00</normalizeFactor>\n"
                               "\t<beatStartOffset>1024</beatStartOffset>\n"
                               "\t<realBeatLocations>4.AAAA</realBeatLocations>\n"
                               "</TrackAnalysedData>\n");
}

// Damaged result files: each is refused and leaves the object as it was, so the analysis of the
// track starts from its defaults.
TEST(TrackAnalysedData, DamagedTextsAreRefusedAndLeaveTheObjectAsItWas)
{
    TrackAnalysedData stored;
    stored.setNormalizeFactor(2.5f);
    stored.setBeatStartOffset(1024);
    stored.setRealBeatLocations("4.AAAA");
    const juce::String text = savedText(stored);
    const juce::String offset = "<beatStartOffset>1024</beatStartOffset>";
    // Drops the declaration and the DOCTYPE, then the root's start tag. What remains is the item
    // alone, from its start tag to its end, ready to be appended a second time.
    const juce::String item = text.fromFirstOccurrenceOf("?>\n<!DOCTYPE boost_serialization>\n", false, false)
                                  .fromFirstOccurrenceOf(">\n", false, false);
    const std::vector<std::pair<const char*, juce::String>> damages{
        {"item left open", text.upToLastOccurrenceOf("</TrackAnalysedData>", false, false)},
        // Boost compared "beatStartOffset" at the length of the longer name, reading past it.
        {"end tag renamed longer", text.replace("</beatStartOffset>", "</beatStartOffsetInSamples>")},
        {"element written twice", text.replace(offset, offset + offset)},
        {"item twice", text + item},
    };
    for (const auto& [what, damaged] : damages)
    {
        // A replacement that finds nothing returns the text unchanged, and the case would then
        // test an undamaged file.
        ASSERT_NE(damaged, text) << what;
        TrackAnalysedData loaded;
        EXPECT_FALSE(loaded.loadFromXml(damaged)) << what;
        // loaded is fresh, so staying as it was means the defaults. Values from the stored object,
        // such as 2.5, would show that a refused text was applied in part.
        EXPECT_EQ(loaded.getNormalizeFactor(), 1.0f) << what;
        EXPECT_EQ(loaded.getBeatStartOffset(), 0) << what;
        EXPECT_EQ(loaded.getRealBeatLocations(), "") << what;
    }
}
