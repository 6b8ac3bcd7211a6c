// The publish command and the web checks against a loopback server standing in for the service:
// the refusals of the publish flow, the save it asks for, the hand-over to the client, the version
// check's error box and its flag, and the web page.
#include "app/commands/CommandIds.h"
#include "foundation/files/CacheFiles.h"
#include "tests/app/main/MainCommandsFixture.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/webservice/support/MultipartParts.h"
#include "tests/webservice/support/WebServiceHarness.h"

#include <gtest/gtest.h>

namespace main_commands
{
using namespace commandids;

// Sends the publish, update and web commands to a loopback server and judges them by the boxes
// shown and the requests received. A test opens a mix backed by real files and track records, sets
// the server's replies by path and performs the command. The mocked mix library plays the save: it
// counts the call and changes the stored id, which the publish flow can then read back. Replies
// must be in place before the command runs, and a full upload also needs the message loop to run
// until its final box.
const char* const rulesPass = "<r result=\"true\"/>";

class PublishCommandGui : public CurrentRepositoryFixture
{
protected:
    PublishCommandGui()
    {
        // This body runs after the members are constructed, so the loopback server is already up
        // when the commands are built.
        main.build();
        // The lambda reads the member on each call, so the id changes from -1 to 31 as soon as the
        // mocked save has run.
        ON_CALL(mixes(), getCurrentMixId).WillByDefault([this] { return storedMixId; });
        ON_CALL(mixes(), saveCurrentMix).WillByDefault([this] {
            ++saves;
            storedMixId = 31;
        });
        tl::MixMd record;
        record.name = "Stored Name";
        ON_CALL(mixes(), getMixRecord).WillByDefault(testing::Return(record));
    }

    testing::NiceMock<MockMixLibraryComponent>& mixes() { return main.factory.computerHolder->library.mixes; }

    // The open mix: one clip per track "g-<n>", whose audio file exists, each track with its analysis
    // file when told so.
    void openMix(const juce::String& name, std::initializer_list<bool> analysed)
    {
        main.mix.document = std::make_unique<MixDocument>(juce::String());
        main.mix.document->setDocumentName(name);
        int clips = 0;
        for (const bool hasAnalysis : analysed)
        {
            // Numbers follow the list: {true, false} gives g-0 with an analysis file and g-1
            // without one, with g-1's clip running from sample 44100 to 88200.
            const juce::String globalId = "g-" + juce::String(clips);
            tl::TrackMd track = makeTrack("Track " + globalId);
            track.location = makeNoiseFile(web.home.getChildFile(globalId + ".mp3"), 4096, clips).getFullPathName();
            track.global_id = globalId;
            addClip(*main.mix.document, clips * 44100.0, (clips + 1) * 44100.0, addTrack(track), globalId);
            ++clips;
            if (hasAnalysis)
            {
                // The analysis file is created empty under the cache path derived from the track's
                // location; its existence is enough for these tests.
                ASSERT_TRUE(juce::File(getCacheFilePath(0, track.location, 0)).create());
            }
        }
    }

    // The service's replies by address; every other address answers "".
    void answer(std::map<std::string, std::string> replies)
    {
        // The replies are moved into the handler because it is called long after this function has
        // returned.
        web.server.answer([replies = std::move(replies)](const LoopbackHttpServer::Request& request) {
            LoopbackHttpServer::Reply reply;
            if (const auto found = replies.find(request.path); found != replies.end())
                reply.body = found->second;
            return reply;
        });
    }

    // Sets a new handler with this one address, so the other services answer with an empty body.
    void answerRules(const std::string& reply) { answer({{"/CheckPublicationRulesUrl", reply}}); }

    std::vector<juce::String> boxTitles() const
    {
        std::vector<juce::String> titles;
        for (const auto& box : web.shownBoxes())
            titles.push_back(box.title);
        return titles;
    }

    void perform(int commandId) { main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(commandId)); }

    MainCommandsHarness main;
    WebServiceHarness web;
    // -1 means the mix was never saved. Tests of an already saved mix set 8 before performing the
    // command.
    juce::int64 storedMixId = -1;
    int saves = 0;
};

TEST_F(PublishCommandGui, AMixWithoutTracksSendsNothing)
{
    main.mix.document = std::make_unique<MixDocument>(juce::String());
    // The count is taken just before the command, so requests made while the harness was set up do
    // not matter.
    const auto before = web.server.requests().size();
    perform(publish);
    EXPECT_EQ(boxTitles(), std::vector<juce::String>{TRANS("publish_save_mix_no_tracks_title")});
    EXPECT_EQ(web.server.requests().size(), before);
}

// With no name and an id of -1, the flow must ask for a save first. The document then takes its
// name from the stored record, and the rules are asked only once.
TEST_F(PublishCommandGui, AnUnnamedUnsavedMixIsSavedOnceNamedAndHandedOverForConfirmation)
{
    openMix("", {true, true});
    answerRules(rulesPass);
    perform(publish);

    EXPECT_EQ(saves, 1);
    EXPECT_EQ(main.mix.document->getDocumentName(), "Stored Name");
    const std::vector<juce::String> expected{TRANS("publish_save_mix"), TRANS("publish_mix_title")};
    EXPECT_EQ(boxTitles(), expected) << "the client asks to confirm the upload of the saved mix";
    EXPECT_EQ(web.requestsTo("/CheckPublicationRulesUrl").size(), 1u);
}

TEST_F(PublishCommandGui, AConfirmedPublicationOfTheSavedMixUploadsItToTheService)
{
    openMix("", {true, true});
    web.client().setCredentials("dj.anna", "s3cret");
    // The replies cover the chain of the publication: rule check, sign-in, mix script, then the
    // script of track g-0, which the mix reply requests.
    answer({{"/CheckPublicationRulesUrl", rulesPass},
            {"/SignInUrl", "<r result=\"true\"><licence value=\"7314159\"/></r>"},
            {"/SendMixScriptUrl", "<r result=\"true\" trackGlobalID=\"g-0\"><tracksToBeRequested>"
                                  "<track trackGlobalID=\"g-0\"/></tracksToBeRequested></r>"},
            {"/SendTrackScriptUrl", "<r result=\"true\" uploadComplete=\"true\"/>"}});
    web.boxes.answers = {1}; // the confirmation
    perform(publish);
    // The upload goes on after perform returns and needs the message loop, so messages are run
    // until the third box appears or 20 seconds pass.
    ASSERT_TRUE(runMessagesUntil([&] { return boxTitles().size() >= 3; }, 20000)) << "the publication ends in a box";

    EXPECT_EQ(saves, 1);
    const std::vector<juce::String> expected{TRANS("publish_save_mix"), TRANS("publish_mix_title"),
                                             TRANS("successfully_published_mix_title")};
    EXPECT_EQ(boxTitles(), expected);
    const auto uploads = web.requestsTo("/SendMixScriptUrl");
    ASSERT_EQ(uploads.size(), 1u);
    const auto parts = multipartParts(uploads[0]);
    ASSERT_EQ(parts.size(), 3u);
    // This is the value from the sign-in reply, so the sign-in must have been answered before the
    // mix was sent.
    EXPECT_EQ(parts[0].text, "7314159") << "the licence the sign-in granted";
    EXPECT_EQ(parts[1].name, "username");
    EXPECT_EQ(parts[1].text, "dj.anna");
    EXPECT_EQ(parts[2].name, "mixDocument");
    EXPECT_GT(parts[2].length, 0u);
}

// The mix has a name and the id 8, so no save is asked for and the server's refusal is the only
// box.
TEST_F(PublishCommandGui, TheServersRuleFailureIsShownWithItsText)
{
    storedMixId = 8;
    openMix("Named", {true});
    answerRules("<r result=\"false\" failureDetails=\"Mix is shorter than 20 minutes\"/>");
    perform(publish);

    const auto shown = web.shownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, TRANS("rule_title"));
    EXPECT_EQ(shown[0].message, TRANS("rule_text_prefix") + "Mix is shorter than 20 minutes");
    EXPECT_EQ(saves, 0);
}

// The server's approval is not enough: g-1 has no analysis file, and the mix stops there without
// reaching the confirmation.
TEST_F(PublishCommandGui, ATrackWithoutItsAnalysisFileStopsTheMixThoughTheServerAcceptedIt)
{
    storedMixId = 8;
    openMix("Named", {true, false});
    answerRules(rulesPass);
    perform(publish);
    EXPECT_EQ(boxTitles(), std::vector<juce::String>{TRANS("no_str_file_title")});
}

TEST_F(PublishCommandGui, ATrackGoneFromTheLibraryIsSkippedAndFailedLocalRulesDoNotBlock)
{
    storedMixId = 8;
    openMix("Named", {true});
    // No track with the id 987654 was added, so this clip refers to a record the library cannot
    // find.
    addClip(*main.mix.document, 100000, 144100, 987654, "gone");
    answerRules(rulesPass);
    perform(publish);
    // One short track fails the local rules; with them off the mix goes to the client.
    EXPECT_EQ(boxTitles(), std::vector<juce::String>{TRANS("publish_mix_title")});
    EXPECT_TRUE(main.main->mixPassesPublicationRules());
}

// A reply without the expected content counts as a failed check. The second command must send its
// own request, so a failure may not leave the check marked as done or still running.
TEST_F(PublishCommandGui, AFailedVersionCheckShowsTheServerErrorAndTheNextCommandAsksAgain)
{
    web.server.answerWith("<reply/>");
    const auto before = web.requestsTo("/CheckVersionUrl").size();
    perform(updateSoftware);
    perform(updateSoftware);
    EXPECT_EQ(web.requestsTo("/CheckVersionUrl").size(), before + 2);
    const std::vector<juce::String> expected(2, TRANS("error_when_connecting_to_server_title"));
    EXPECT_EQ(boxTitles(), expected);
}

TEST_F(PublishCommandGui, TheWebCommandOpensTheServicePage)
{
    const juce::File bin = web.home.getChildFile("stub-bin");
    ASSERT_TRUE(bin.createDirectory());
    const juce::File opened = web.home.getChildFile("opened.txt");
    // The stub stands in for the desktop's opener and writes its first argument without a newline,
    // so the file's text can be compared directly with the address.
    ASSERT_TRUE(bin.getChildFile("xdg-open").replaceWithText(
        "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE(bin.getChildFile("xdg-open").setExecutePermission(true));
    // The stub's folder comes first in PATH and wins over an installed xdg-open, while other
    // programs are still found through the old value.
    const ScopedEnvironmentVariable path("PATH", bin.getFullPathName().toStdString() + ":" + std::getenv("PATH"));
    // The qualifier is needed because the fixture's member web hides the command id of the same
    // name.
    perform(commandids::web);
    // The shell creates the file before printf fills it, so existence alone could be seen too
    // early; the size is checked as well.
    ASSERT_TRUE(runMessagesUntil([&] { return opened.existsAsFile() && opened.getSize() > 0; }, 5000));
    EXPECT_EQ(opened.loadFileAsString().toStdString(), web.server.address("/WebSitePageUrl"));
}
} // namespace main_commands
