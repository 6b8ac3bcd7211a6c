/*
 * Checks how a mix from another library is tied to the tracks of this one. Each clip's global id
 * is looked up in the library and the library id found is written into the clip's local context,
 * first in the XML tree and then, through importRemappingTracks, on the way into a document. The
 * opposite direction, from library id to global id, is covered by resolveGlobalTrackIds. Refused
 * input must give an exact error text and leave the document as it was.
 */
#include "mixmodel/document/TrackRemapping.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <gtest/gtest.h>

namespace
{
// The part of a mix text that the re-mapping reads: clip items under "Tracks" with their contexts.
juce::String clipItem(const juce::String& globalId, const juce::String& libraryId)
{
    return "<item class_id=\"2\" class_name=\"Track\" tracking_level=\"1\" version=\"2\" object_id=\"_1\">"
           "<LocalContext><libraryID>" + libraryId + "</libraryID></LocalContext>"
           "<GlobalContext><zembraId>" + globalId + "</zembraId><otherIds/></GlobalContext></item>";
}

juce::String mixText(const juce::String& items)
{
    // The count stays 2 whatever number of items is passed. The re-mapping walks the XML items
    // themselves; a real archive load would rely on the count.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
           "<boost_serialization signature=\"serialization::archive\" version=\"17\"><MixDocument>"
           "<Tracks><Processes><count>2</count><item_version>0</item_version>" + items
           + "</Processes></Tracks></MixDocument></boost_serialization>";
}

// remapLibraryIds takes no repository argument, so these tests depend on the base class for the
// library it looks in.
class TrackRemapping : public CurrentRepositoryFixture
{
};
} // namespace

TEST_F(TrackRemapping, EveryClipGetsTheLibraryIdOfItsGlobalId)
{
    // A track that no clip refers to, so that a clip's place in the mix doesn't match its track's
    // place in the library.
    addTrackWithGlobalId("other");
    const juce::int64 first = addTrackWithGlobalId("g-first");
    const juce::int64 second = addTrackWithGlobalId("g-second");
    const auto root = juce::XmlDocument::parse(mixText(clipItem("g-first", "9001") + clipItem("g-second", "9002")));
    ASSERT_EQ(remapLibraryIds(*root), "");
    const juce::XmlElement* processes = root->getChildByName("MixDocument")->getChildByName("Tracks")->getChildByName("Processes");
    // Elements 0 and 1 are count and item_version, so the clips begin at 2.
    EXPECT_EQ(processes->getChildElement(2)->getChildByName("LocalContext")->getAllSubText(), juce::String(first));
    EXPECT_EQ(processes->getChildElement(3)->getChildByName("LocalContext")->getAllSubText(), juce::String(second));
}

TEST_F(TrackRemapping, ImportedMixPointsItsClipsAtThisLibrary)
{
    addTracks(5);
    // The sample mix's clips carry these three global ids in this order, which is why the library
    // ids are expected in the same order below.
    const juce::int64 first = addTrackWithGlobalId("global-11");
    const juce::int64 second = addTrackWithGlobalId("global-12");
    const juce::int64 third = addTrackWithGlobalId("global-13");
    MixDocument written("elsewhere");
    fillSampleMix(written, "From another computer");
    juce::String text;
    ASSERT_EQ(written.toXmlText(text, false, false), "");

    MixDocument imported{juce::String()};
    ASSERT_EQ(imported.importRemappingTracks(text, true), "");
    std::vector<std::int64_t> libraryIds;
    for (int index = 0; index < imported.getTracks().getProcessCount(); ++index)
    {
        vexolin::audioengine::AudioProcess* clip = nullptr;
        imported.getTracks().getProcess(index, &clip);
        // The cast to a reference throws std::bad_cast for a clip of another type, so the test
        // fails there instead of reading a wrong object.
        libraryIds.push_back(dynamic_cast<AudioClip&>(*clip).getLocalContext().getLibraryId());
    }
    EXPECT_EQ(libraryIds, (std::vector<std::int64_t>{first, second, third}));
    EXPECT_EQ(imported.getTransitions().getProcessCount(), 2);
    EXPECT_EQ(imported.getDocumentName(), "From another computer");
}

TEST_F(TrackRemapping, GlobalIdsResolveFromTheLibraryUntilATrackLacksOne)
{
    const juce::int64 known = addTrackWithGlobalId("resolved-1");
    const juce::int64 withoutGlobalId = addTrackWithGlobalId("");
    MixDocument document("origin");
    // The clip begins with an outdated global id, so success shows that an existing value is
    // replaced and not just an empty one filled.
    AudioClip& clip = addClip(document, 0, 1000, known, "stale");
    EXPECT_TRUE(document.resolveGlobalTrackIds());
    EXPECT_EQ(clip.getGlobalContext().getZembraId(), "resolved-1");

    // Two ways to fail: a track that exists but has an empty global id, and a library id that no
    // track has.
    for (const juce::int64 unresolvable : {withoutGlobalId, juce::int64(9999)})
    {
        MixDocument broken("origin");
        addClip(broken, 0, 1000, unresolvable, "kept");
        // This clip could be resolved but comes after the failing one; its value staying "stale"
        // shows that the work stops at the first failure.
        AudioClip& after = addClip(broken, 1000, 2000, known, "stale");
        EXPECT_FALSE(broken.resolveGlobalTrackIds());
        EXPECT_EQ(after.getGlobalContext().getZembraId(), "stale");
    }
}

TEST_F(TrackRemapping, RefusesItemsThatCannotBeRemappedAndKeepsTheDocument)
{
    addTrackWithGlobalId("known");
    struct Case
    {
        juce::String text;
        juce::String error;
    };
    // In the third case the first clip can be re-mapped and the second can't, so a change made to
    // the text's tree must not reach the document. An item without any GlobalContext gives the
    // same error as an empty id, and a LocalContext without libraryID counts as no local context.
    const std::vector<Case> cases{
        {"this is < not XML", "Failed to load XML"},
        {juce::String::repeatedString("<item>", 100000), "Failed to load XML"}, // 600 KB nested: refused, not recursed
        {mixText(clipItem("known", "1") + clipItem("", "2")), "Global ID empty!"},
        {mixText(clipItem("unknown-id", "1")), "Track not found for globalID 'unknown-id'"},
        {mixText("<item><LocalContext><libraryID>3</libraryID></LocalContext></item>"), "Global ID empty!"},
        {mixText("<item><GlobalContext><zembraId>known</zembraId></GlobalContext><LocalContext/></item>"),
         "No local context for globalID 'known'"},
    };
    MixDocument document("origin");
    fillSampleMix(document, "Kept");
    const std::string before = narrowXmlOf(document);
    // The same document goes through the cases in turn, so damage done by one of them would also
    // show in those that follow.
    for (const Case& c : cases)
    {
        EXPECT_EQ(document.importRemappingTracks(c.text, true), c.error);
        EXPECT_EQ(narrowXmlOf(document), before) << c.error;
        // A refused import doesn't end the new state, though a successful load from text does.
        EXPECT_TRUE(document.isNew());
    }
}

TEST_F(TrackRemapping, MixWithoutClipsLoadsUnchanged)
{
    MixDocument written("origin");
    // The transition starts at 100 and stays there, since there is no clip to shift by; a move
    // would make the two texts at the end differ.
    addTransition(written, 100, 5000);
    written.setDocumentName("Transitions only");
    juce::String text;
    ASSERT_EQ(written.toXmlText(text, false, false), "");
    MixDocument imported{juce::String()};
    EXPECT_EQ(imported.importRemappingTracks(text, true), "");
    EXPECT_EQ(narrowXmlOf(imported), narrowXmlOf(written));
}
