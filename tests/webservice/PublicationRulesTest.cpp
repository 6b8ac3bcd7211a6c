/*
 * Checks what checkPublicationRules sends for a mix and how it reads the answer. The mix is built
 * over a real track repository, because the call first brings the clips' global ids into line with
 * the tracks table and creates an id where a track has none. The harness's server then supplies
 * the reply, which decides the returned bool and the details text.
 */
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/ToolRunner.h"
#include "tests/webservice/support/WebServiceHarness.h"

#include <gtest/gtest.h>

namespace
{
class PublicationRules : public CurrentRepositoryFixture
{
protected:
    WebServiceHarness web;
};
} // namespace

TEST_F(PublicationRules, TheMixGoesOutWithItsTracksGlobalIds)
{
    const juce::int64 known = addTrackWithGlobalId("known-global-1");
    const juce::int64 fresh = addTrackWithGlobalId("");
    MixDocument mix("origin");
    // The clip carries "stale" while its track's row says "known-global-1", so the two sources
    // disagree and the row has to win.
    AudioClip& first = addClip(mix, 0, 44100, known, "stale");
    AudioClip& second = addClip(mix, 44100, 88200, fresh, "");
    web.server.answerWith("<r result=\"true\"/>");

    // A passing check must leave the caller's text alone, which a preset value makes visible.
    juce::String details = "untouched";
    EXPECT_TRUE(web.client().checkPublicationRules(mix, details));
    EXPECT_EQ(details, "untouched");

    // Read straight from the database, so the new id must have been stored in the track's row and
    // not just put into the clip. trim() drops the line end of the tool's output.
    const juce::String created =
        juce::String(tool("SELECT global_id FROM tracks WHERE track_id = " + std::to_string(fresh) + ";")).trim();
    ASSERT_TRUE(created.isNotEmpty());
    EXPECT_EQ(first.getGlobalContext().getZembraId(), "known-global-1");
    EXPECT_EQ(second.getGlobalContext().getZembraId(), created);

    const auto requests = web.requestsTo("/CheckPublicationRulesUrl");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    const auto fields = decodedFormFields(requests[0].body);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], std::make_pair(std::string("clientSoftwareKey"), std::string("VantrelleEditor")));
    EXPECT_EQ(fields[1], std::make_pair(std::string("clientVersion"), std::string("2.0.2.14170")));
    EXPECT_EQ(fields[2], std::make_pair(std::string("languageCode"), std::string("en_US")));
    EXPECT_EQ(fields[3].first, "mixDocumentAsText");

    const juce::File sent = web.home.getChildFile("sent-mix.xml");
    // Saved to a file so that xmllint can judge whether the field is well-formed XML.
    ASSERT_TRUE(sent.replaceWithText(juce::String::fromUTF8(fields[3].second.c_str())));
    EXPECT_NO_THROW(runTool("xmllint", {"--noout", sent.getFullPathName().toStdString()}));
    EXPECT_TRUE(sent.loadFileAsString().contains("known-global-1"));
    EXPECT_TRUE(sent.loadFileAsString().contains(created));
    EXPECT_TRUE(mix.getLock().try_lock());
    mix.getLock().unlock();
}

TEST_F(PublicationRules, OnlyAnExactTrueReplyPasses)
{
    MixDocument mix("origin");
    addClip(mix, 0, 44100, addTrackWithGlobalId("g-1"), "g-1");
    // "TRUE" fails because the comparison is case-sensitive, and its failureDetails are passed on.
    // A refusal without details gives an empty text, while a reply that is not XML, or is empty,
    // gives the communication message.
    const std::vector<std::pair<std::string, juce::String>> cases{
        {"<r result=\"TRUE\" failureDetails=\"Mix is shorter than 20 minutes\"/>", "Mix is shorter than 20 minutes"},
        {"<r result=\"false\"/>", ""},
        {"Gateway timeout", "Couldn't communicate with server"},
        {"", "Couldn't communicate with server"},
    };
    for (const auto& [reply, expected] : cases)
    {
        web.server.answerWith(reply);
        // Set anew for each case, so the empty text expected from the second one must have been
        // written by the call.
        juce::String details = "before";
        EXPECT_FALSE(web.client().checkPublicationRules(mix, details)) << reply;
        EXPECT_EQ(details, expected) << reply;
    }
    // A server that cannot be reached must look the same to the caller as one whose reply cannot
    // be read.
    web.server.stop();
    juce::String details;
    EXPECT_FALSE(web.client().checkPublicationRules(mix, details));
    EXPECT_EQ(details, "Couldn't communicate with server");
}
