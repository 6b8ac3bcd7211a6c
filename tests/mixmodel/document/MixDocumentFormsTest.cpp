/*
 * Sends mix documents through their file and text forms and compares the results as narrow XML. A
 * table of round trips, each saving from one document and loading into another, lets one test
 * cover the forms alike; further tests look at the new state, the reduced text, the scrambled file
 * bytes, older text, and the positions and length computed from clips. Files go into the user's
 * home directory under fixed names.
 */
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>

namespace
{
juce::File homeFile(const char* name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
}

struct StoredForm
{
    const char* name;
    // Stores `from` and loads what was stored into `into`; the first error text, or empty.
    std::function<juce::String(MixDocument& from, MixDocument& into)> roundTrip;
};

// Built on first use. The file form must stay first, because
// LoadingMovesTheEarliestClipToZeroAndKeepsDistances takes it with front().
const std::vector<StoredForm>& storedForms()
{
    static const std::vector<StoredForm> forms{
        {"file",
         [](MixDocument& from, MixDocument& into) {
             const juce::String path = homeFile("mix.vrk").getFullPathName();
             const juce::String error = from.saveToFile(path);
             // Loads after a successful save and not otherwise; a file left from an earlier run
             // could else be read and hide the failure.
             return error.isNotEmpty() ? error : into.loadFromFile(path);
         }},
        {"text",
         [](MixDocument& from, MixDocument& into) {
             juce::String text;
             const juce::String error = from.toXmlText(text, false, false);
             return error.isNotEmpty() ? error : into.loadFromXmlString(text, false);
         }},
        {"text file",
         [](MixDocument& from, MixDocument& into) {
             const juce::String path = homeFile("mix.xml").getFullPathName();
             const juce::String error = from.saveAsXmlFile(path);
             return error.isNotEmpty() ? error : into.loadFromXmlFile(path, true);
         }},
        {"structured text file",
         [](MixDocument& from, MixDocument& into) {
             const juce::String path = homeFile("structured.xml").getFullPathName();
             const juce::String error = from.saveAsStructuredXmlFile(path);
             return error.isNotEmpty() ? error : into.loadFromXmlFile(path, false);
         }},
    };
    return forms;
}
} // namespace

TEST(MixDocumentForms, EveryFormKeepsClipsTransitionsAndTexts)
{
    MixDocument original("Zembra;Editor;1.0;42");
    fillSampleMix(original, "Friday warm-up");
    const std::string stored = narrowXmlOf(original);
    for (const StoredForm& form : storedForms())
    {
        // A fresh document for each form, so that nothing loaded by one form can make the next one
        // pass.
        MixDocument loaded{juce::String()};
        EXPECT_EQ(form.roundTrip(original, loaded), "") << form.name;
        EXPECT_EQ(narrowXmlOf(loaded), stored) << form.name;
        EXPECT_EQ(loaded.getDocumentName(), "Friday warm-up") << form.name;
    }
    const std::unique_ptr<MixDocument> copy = original.clone();
    EXPECT_EQ(narrowXmlOf(*copy), stored);
    // The copy counts as new although the original stopped being new when the loop stored it as
    // text.
    EXPECT_TRUE(copy->isNew());
}

TEST(MixDocumentForms, NewUntilStoredAsTextOrLoadedFromText)
{
    MixDocument document{juce::String()};
    EXPECT_TRUE(document.isNew());
    EXPECT_TRUE(document.isEmpty());
    // The binary file form leaves the new state alone on saving and, further down, on loading;
    // toXmlText and loadFromXmlString end it.
    EXPECT_EQ(document.saveToFile(homeFile("new.vrk").getFullPathName()), "");
    EXPECT_TRUE(document.isNew());
    juce::String text;
    document.toXmlText(text, false, false);
    EXPECT_FALSE(document.isNew());

    MixDocument loaded{juce::String()};
    EXPECT_EQ(loaded.loadFromFile(homeFile("new.vrk").getFullPathName()), "");
    EXPECT_TRUE(loaded.isNew());
    EXPECT_EQ(loaded.loadFromXmlString(text, false), "");
    EXPECT_FALSE(loaded.isNew());
}

TEST(MixDocumentForms, TextRootCarriesTheObjectIdentityAndReducedLeavesOutTheFades)
{
    MixDocument document("origin");
    fillSampleMix(document, "Mix");
    juce::String full;
    juce::String reduced;
    ASSERT_EQ(document.toXmlText(full, false, false), "");
    ASSERT_EQ(document.toXmlText(reduced, true, false), "");
    // The attribute comes from Boost's object tracking, so losing it would mean that the document
    // is no longer archived as a tracked object.
    EXPECT_TRUE(std::regex_search(full.toStdString(), std::regex("<MixDocument [^>]*object_id=\"_0\"")));
    EXPECT_TRUE(full.contains("<Envelope"));
    EXPECT_FALSE(reduced.contains("<Envelope"));
    // The reduced text drops the envelopes but keeps the transition itself with its type.
    EXPECT_TRUE(reduced.contains("<CrossfadeType>2</CrossfadeType>"));
}

TEST(MixDocumentForms, FileFormIsAScrambledZlibStreamOfTheNarrowXml)
{
    MixDocument document("origin");
    fillSampleMix(document, "Sunrise set");
    const juce::File file = homeFile("scrambled.vrk");
    ASSERT_EQ(document.saveToFile(file.getFullPathName()), "");
    const juce::File xml = homeFile("unscrambled.xml");
    // No start index is passed here, while the blob test passes the size modulo 18: the file form
    // starts at an index that doesn't depend on its length.
    runTool("python3", {std::string(VANTRELLE_TEST_SOURCE_DIR) + "/mixmodel/support/unscramble_mix.py",
                        file.getFullPathName().toStdString(), xml.getFullPathName().toStdString()});
    runTool("xmllint", {"--noout", xml.getFullPathName().toStdString()});
    // Reads the name by its path in the XML, so this also pins the nesting of the elements. The
    // line break in the expected text is added by xmllint.
    EXPECT_EQ(runTool("xmllint", {"--xpath", "string(/boost_serialization/MixDocument/DocumentName)",
                                  xml.getFullPathName().toStdString()}),
              "Sunrise set\n");
    EXPECT_EQ(xml.loadFileAsString().toStdString(), narrowXmlOf(document));
}

TEST(MixDocumentForms, VersionZeroDocumentKeepsTheOriginGivenAtConstruction)
{
    MixDocument written("written here");
    fillSampleMix(written, "Old mix");
    juce::String text;
    ASSERT_EQ(written.toXmlText(text, false, false), "");
    // Turns current text into version 0 text: the inner replacement changes version="1" to
    // version="0" in the MixDocument tag, the outer one removes the DeviceInfo element. The quote
    // right after $1 keeps the following 0 from being read as part of the group number.
    const std::string version0 = std::regex_replace(
        std::regex_replace(text.toStdString(), std::regex("(<MixDocument [^>]*version=)\"1\""), "$1\"0\""),
        std::regex("<DeviceInfo>[^<]*</DeviceInfo>"), "");

    MixDocument loaded("constructed here");
    ASSERT_EQ(loaded.loadFromXmlString(version0, false), "");
    EXPECT_EQ(loaded.getDocumentName(), "Old mix");
    EXPECT_EQ(loaded.getTracks().getProcessCount(), 3);
    MixDocument current{juce::String()};
    current.loadFromXmlString(text, false);
    // Writing the loaded document again brings DeviceInfo back, which shows the origin it holds:
    // the constructor's for version 0, the text's for version 1.
    EXPECT_TRUE(narrowXmlOf(loaded).find("<DeviceInfo>constructed here</DeviceInfo>") != std::string::npos);
    EXPECT_TRUE(narrowXmlOf(current).find("<DeviceInfo>written here</DeviceInfo>") != std::string::npos);
}

TEST(MixDocumentForms, LoadingMovesTheEarliestClipToZeroAndKeepsDistances)
{
    MixDocument later("origin");
    // At 44100 samples a second the clips start at 5 s and 18 s. Loading shifts everything by the
    // earliest start, 5 s, so the second clip and the transition both land at 18 - 5 = 13 s.
    addStandInClip(later, 5 * 44100, 20 * 44100);
    addStandInClip(later, 18 * 44100, 40 * 44100);
    addTransition(later, 18 * 44100, 20 * 44100);
    MixDocument loaded{juce::String()};
    ASSERT_EQ(storedForms().front().roundTrip(later, loaded), "");
    EXPECT_EQ(visibleStartOf(loaded.getTracks(), 0), 0.0);
    EXPECT_EQ(visibleStartOf(loaded.getTracks(), 1), 13 * 44100);
    EXPECT_EQ(visibleStartOf(loaded.getTransitions(), 0), 13 * 44100);

    // Without clips nothing moves, not even a transition.
    MixDocument transitionsOnly("origin");
    // The shift is taken from clips alone, so a transition at 5 s stays there when there is no
    // clip to measure from.
    addTransition(transitionsOnly, 5 * 44100, 6 * 44100);
    transitionsOnly.fixUpAfterLoad();
    EXPECT_EQ(visibleStartOf(transitionsOnly.getTransitions(), 0), 5 * 44100);
}

TEST(MixDocumentForms, LengthInWholeSecondsOfTheLatestClipEnd)
{
    MixDocument document("origin");
    EXPECT_EQ(document.getLengthInSeconds(), 0);
    // The end at 90.9 s is cut to 90, not rounded to 91. The clip added after it ends at 85 s, so
    // taking the last added clip instead of the latest end would give 85.
    addStandInClip(document, 44100 * 80.0, 44100 * 90.9);
    addStandInClip(document, 0, 44100 * 85.0);
    EXPECT_EQ(document.getLengthInSeconds(), 90);
}
