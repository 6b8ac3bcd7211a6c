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
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
           "<boost_serialization signature=\"serialization::archive\" version=\"17\"><MixDocument>"
           "<Tracks><Processes><count>2</count><item_version>0</item_version>" + items
           + "</Processes></Tracks></MixDocument></boost_serialization>";
}

class TrackRemapping : public RepositoryFixture
{
protected:
    TrackRemapping() { MusicRepository::setCurrent(repository.get()); }
    ~TrackRemapping() override { MusicRepository::setCurrent(nullptr); }

    juce::int64 addTrackWithGlobalId(const juce::String& globalId)
    {
        tl::TrackMd track = makeTrack("Track " + globalId);
        track.global_id = globalId;
        return addTrack(track);
    }
};
} // namespace

TEST_F(TrackRemapping, EveryClipGetsTheLibraryIdOfItsGlobalId)
{
    addTrackWithGlobalId("other");
    const juce::int64 first = addTrackWithGlobalId("g-first");
    const juce::int64 second = addTrackWithGlobalId("g-second");
    const auto root = juce::XmlDocument::parse(mixText(clipItem("g-first", "9001") + clipItem("g-second", "9002")));
    ASSERT_EQ(remapLibraryIds(*root), "");
    const juce::XmlElement* processes = root->getChildByName("MixDocument")->getChildByName("Tracks")->getChildByName("Processes");
    EXPECT_EQ(processes->getChildElement(2)->getChildByName("LocalContext")->getAllSubText(), juce::String(first));
    EXPECT_EQ(processes->getChildElement(3)->getChildByName("LocalContext")->getAllSubText(), juce::String(second));
}

TEST_F(TrackRemapping, RefusesItemsThatCannotBeRemappedAndKeepsTheDocument)
{
    addTrackWithGlobalId("known");
    struct Case
    {
        juce::String text;
        juce::String error;
    };
    const std::vector<Case> cases{
        {"this is < not XML", "Failed to load XML"},
        {mixText(clipItem("known", "1") + clipItem("", "2")), "Global ID empty!"},
        {mixText(clipItem("unknown-id", "1")), "Track not found for globalID 'unknown-id'"},
        {mixText("<item><LocalContext><libraryID>3</libraryID></LocalContext></item>"), "Global ID empty!"},
        {mixText("<item><GlobalContext><zembraId>known</zembraId></GlobalContext><LocalContext/></item>"),
         "No local context for globalID 'known'"},
    };
    MixDocument document("origin");
    fillSampleMix(document, "Kept");
    const std::string before = narrowXmlOf(document);
    for (const Case& c : cases)
    {
        EXPECT_EQ(document.importRemappingTracks(c.text, true), c.error);
        EXPECT_EQ(narrowXmlOf(document), before) << c.error;
        EXPECT_TRUE(document.isNew());
    }
}

TEST_F(TrackRemapping, MixWithoutClipsLoadsUnchanged)
{
    MixDocument written("origin");
    addTransition(written, 100, 5000);
    written.setDocumentName("Transitions only");
    juce::String text;
    ASSERT_EQ(written.toXmlText(text, false, false), "");
    MixDocument imported{juce::String()};
    EXPECT_EQ(imported.importRemappingTracks(text, true), "");
    EXPECT_EQ(narrowXmlOf(imported), narrowXmlOf(written));
}
