/*
 * Publishes mixes to the loopback server with scripted replies and follows the publication through
 * success, failure, pause, resume and cancel. A test typically builds a mix of two tracks, queues
 * the replies and starts publish(), whose uploads go on in a thread after it returns. It therefore
 * waits for a box or a progress text before it looks at the requests received, the tabs, the
 * stored licence and the log. Replies have to be queued before the publication starts.
 */
#include "tests/support/ToolRunner.h"
#include "tests/webservice/support/MultipartParts.h"
#include "tests/webservice/support/PublishFixture.h"

#include <gtest/gtest.h>

namespace
{
using Fields = std::vector<std::pair<std::string, std::string>>;

using namespace publishreplies;

class MixPublication : public PublishFixture
{
protected:
    // The order counts, because the fields are compared as a list. The pause and cancel forms send
    // the username first, so those tests write out their own lists.
    Fields accountFields() const { return {{"license", std::to_string(licence)}, {"username", userName}}; }

    // Publishes and waits for the box with the title.
    void publishUntilBox(const juce::String& title)
    {
        web.client().publish(1, false);
        // A failed assertion leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(waitFor([&] { return boxShown(title); })) << title;
    }
};
} // namespace

TEST_F(MixPublication, SendsTheMixThenEachTrackTheServiceNamesWithItsBeats)
{
    makeTwoTrackMix();
    // The replies to the track uploads are used in turn: the first asks for g2, the second ends
    // the publication.
    answerPublication(mixNamingBothTracks, {nextTrackG2, uploadComplete});
    // The mock needs its expectations before the publication can make the calls. Both values are
    // expected once, in either order.
    EXPECT_CALL(mixList, updatePublishButton(true)).Times(1);
    EXPECT_CALL(mixList, updatePublishButton(false)).Times(1);
    publishUntilBox("successfully_published_mix_title");

    const auto mixRequests = web.requestsTo("/SendMixScriptUrl");
    ASSERT_EQ(mixRequests.size(), 1u);
    const juce::File sentMix = web.home.getChildFile("sent.mix");
    const auto mixParts = multipartParts(mixRequests[0], "mixDocument", sentMix);
    EXPECT_EQ(fieldsOf(mixParts), accountFields());
    ASSERT_EQ(mixParts.size(), 3u);
    EXPECT_EQ(mixParts[2].name, "mixDocument");
    const juce::File xml = web.home.getChildFile("sent.xml");
    // The mix is sent scrambled, so a script turns it back into XML before the ids can be
    // searched. A failing script throws and ends the test.
    runTool("python3", {std::string(VANTRELLE_TEST_SOURCE_DIR) + "/mixmodel/support/unscramble_mix.py",
                        sentMix.getFullPathName().toStdString(), xml.getFullPathName().toStdString()});
    const std::string ids = runTool("python3", {"-c",
                                                "import re, sys\n"
                                                "print(' '.join(re.findall(r'<zembraId>([^<]*)</zembraId>',"
                                                " open(sys.argv[1], encoding='utf-8').read())))",
                                                xml.getFullPathName().toStdString()});
    // The mix uses the first track twice, yet only two track uploads follow below: each track is
    // sent once, however often it is placed.
    EXPECT_EQ(ids, "g1 g2 g1\n");
    EXPECT_EQ(tool("SELECT global_id FROM tracks ORDER BY track_id;"), "g1\ng2");

    const auto trackRequests = web.requestsTo("/SendTrackScriptUrl");
    ASSERT_EQ(trackRequests.size(), 2u);
    const std::pair<std::string, juce::String> sentTracks[] = {{"g1", "first"}, {"g2", "second"}};
    for (size_t index = 0; index < 2; ++index)
    {
        const auto& [globalId, name] = sentTracks[index];
        const auto parts = multipartParts(trackRequests[index]);
        const Fields expected{{"checksum", md5sumOf(trackFile(name))},
                              {"license", std::to_string(licence)},
                              {"trackGlobalID", globalId},
                              {"username", userName}};
        EXPECT_EQ(fieldsOf(parts), expected);
        // The four fields above are followed by two files, the track and its beats.
        ASSERT_EQ(parts.size(), 6u);
        EXPECT_EQ(parts[4].name, "track");
        EXPECT_EQ(parts[4].md5, md5sumOf(trackFile(name)));
        EXPECT_EQ(parts[5].name, "beatsVector");
        EXPECT_EQ(parts[5].md5, md5sumOf(beatFile(name)));
    }

    // One tab served the mix and both tracks, and it was closed at the end.
    EXPECT_EQ(pool.addedCount(), 1);
    EXPECT_EQ(pool.openTabs(), 0);
    const std::vector<juce::String> texts{"uploading_mix_text", "uploading_progress (1uploading_progress_between2)",
                                          "uploading_progress (2uploading_progress_between2)", "uploading_done"};
    EXPECT_EQ(progressTexts(), texts);
    // Zero means that no publication is left to resume.
    EXPECT_EQ(publishLicense(), 0);
    EXPECT_FALSE(web.client().isPublishing());
    EXPECT_GE(main.menuRefreshes, 1);
    EXPECT_EQ(loggedLinesHolding(password), 0);
    EXPECT_EQ(loggedLinesHolding(std::to_string(licence)), 0);
}

TEST_F(MixPublication, EachFailureEndsInOneBoxAndAFlushedStackLog)
{
    makeTwoTrackMix();
    struct Case
    {
        std::string mixReply, trackReply;
        juce::String message, logLine;
    };
    // An empty track reply belongs to a case that already fails on the reply to the mix. Only the
    // case with a refused track gets as far as the upload of one.
    const std::vector<Case> cases{
        {"<r result=\"true\"><tracksToBeRequested><track trackGlobalID=\"g1\"/></tracksToBeRequested></r>", uploadComplete,
         "publish_mix_failed_message", "Could not find track with global id:"},
        {"<r result=\"false\" failureReason=\"failedStreamPublicationRules\"/>", {},
         "mix_is_not_valid_to_publish_message", "Due to failed rules/non valid mix"},
        {"<r result=\"false\" failureReason=\"mixNameOccupied\"/>", {}, "mix_name_occupied_on_server",
         "Due to mix name occupied"},
        {"<r result=\"false\" failureReason=\"serviceCurrentlyDisabled\"/>", {}, "serviceCurrentlyDisabled",
         "Connection error: serviceCurrentlyDisabled"},
        {"<r result=\"false\" failureReason=\"mixTooShort\"/>", {}, "could_not_upload_file_message",
         "Could not upload file: Could not upload mix"},
        {mixNamingBothTracks, "<r result=\"false\"/>", "could_not_upload_file_message",
         "Could not upload track"},
        {"Service unavailable", {}, "publish_mix_failed_message", "Error creating mix from xml"},
    };
    for (const auto& [mixReply, trackReply, message, logLine] : cases)
    {
        answerPublication(mixReply, {trackReply});
        // Without this, the wait would find the title from the case before and return at once.
        web.boxes.shown.clear();
        publishUntilBox("publish_mix_failed_title");
        const auto shown = web.shownBoxes();
        ASSERT_EQ(shown.size(), 1u) << mixReply;
        EXPECT_EQ(shown[0].message, message) << mixReply;
        EXPECT_TRUE(log.snapshot().joinIntoString("\n").contains(logLine)) << mixReply;
        EXPECT_EQ(pool.openTabs(), 0) << mixReply;
        // A failed publication still counts as running, which is what allows it to be paused
        // afterwards. It does not keep the next case from publishing again.
        EXPECT_TRUE(web.client().isPublishing()) << mixReply;
    }
    const auto lines = log.snapshot();
    EXPECT_LT(lines.indexOf("Starting stack log"), lines.indexOf("Running publish thread"));
    EXPECT_EQ(loggedLinesHolding(password), 0);
    EXPECT_EQ(loggedLinesHolding(std::to_string(licence)), 0);
    EXPECT_EQ(loggedLinesHolding("license="), 0);
    EXPECT_EQ(loggedLinesHolding("username="), 0);
    EXPECT_EQ(publishLicense(), -1); // errors leave it as it was
}

TEST_F(MixPublication, ARepositoryFailureInTheThreadEndsAsAPublishFailure)
{
    makeTwoTrackMix();
    answerPublication(mixNamingBothTracks, {});
    // The repository is taken away before the start, so the thread fails before it has sent
    // anything. The failure must still arrive as the usual box and close the tab.
    MusicRepository::setCurrent(nullptr);
    publishUntilBox("publish_mix_failed_title");
    EXPECT_EQ(web.shownBoxes().at(0).message, "publish_mix_failed_message");
    EXPECT_TRUE(web.requestsTo("/SendMixScriptUrl").empty());
    EXPECT_EQ(pool.openTabs(), 0);
}

TEST_F(MixPublication, PauseKeepsTheLicenceForAResumeAfterARestart)
{
    makeTwoTrackMix(60);
    answerPublication(mixNamingBothTracks, {nextTrackG2});
    const std::string resumed = "<r result=\"true\" trackGlobalID=\"g2\"><tracksToBeRequested>"
                                "<track trackGlobalID=\"g2\"/></tracksToBeRequested></r>";
    answerControl({{"/PauseScriptUrl", {accepted}}, {"/ResumeScriptUrl", {resumed}}});
    web.server.readBodies(65536, 20, true); // the 10 MB track takes seconds to arrive
    web.client().publish(1, false);
    // The second progress text belongs to the first track, so the mix has been accepted and a slow
    // upload is under way when the pause comes.
    ASSERT_TRUE(waitFor([&] { return progressTexts().size() >= 2; }));
    web.client().pausePublish();

    const auto pauses = controlRequestsTo("/PauseScriptUrl");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].method, "POST");
    EXPECT_EQ(decodedFormFields(pauses[0].body), (Fields{{"username", userName}, {"license", std::to_string(licence)}}));
    // The licence is stored by the pause; it is all that the resume below is given.
    EXPECT_EQ(publishLicense(), licence);
    EXPECT_FALSE(web.client().isPublishing());
    EXPECT_EQ(pool.openTabs(), 0);

    web.restart();
    // The server reads at full speed again after the restart, and its replies are queued anew.
    web.server.readBodies(1 << 20, 0, true);
    answer(web.server, {{"/SendTrackScriptUrl", {uploadComplete}}});
    // The sign-in reply carries licence 99, while the resume request is expected to hold the one
    // kept by the pause.
    answerControl({{"/SignInUrl", {"<r result=\"true\"><licence value=\"99\"/></r>"}}, {"/ResumeScriptUrl", {resumed}}});
    // Zero stands for no stored licence, so this call starts nothing.
    web.client().resumePublish(0);
    EXPECT_FALSE(web.client().isPublishing());
    web.client().resumePublish(publishLicense());
    ASSERT_TRUE(waitFor([&] { return boxShown("successfully_published_mix_title"); }));

    // Still the one request from before the pause: resuming does not send the mix again.
    EXPECT_EQ(web.requestsTo("/SendMixScriptUrl").size(), 1u);
    const auto resumes = controlRequestsTo("/ResumeScriptUrl");
    ASSERT_EQ(resumes.size(), 1u);
    const auto resumeParts = multipartParts(resumes[0]);
    EXPECT_EQ(fieldsOf(resumeParts), accountFields());
    EXPECT_EQ(resumeParts.size(), 2u);
    // The paused upload never arrived whole: the only track the server got is the resumed one.
    const auto tracks = web.requestsTo("/SendTrackScriptUrl");
    ASSERT_EQ(tracks.size(), 1u);
    // Index 2 is the track id, after the checksum and the licence.
    EXPECT_EQ(fieldsOf(multipartParts(tracks[0])).at(2), std::make_pair(std::string("trackGlobalID"), std::string("g2")));
    EXPECT_EQ(publishLicense(), 0);
}

TEST_F(MixPublication, CancelAndRefusedPauseBothEndThePublication)
{
    makeTwoTrackMix();
    answerPublication(mixNamingBothTracks, {nextTrackG2});
    answerControl({{"/CancelScriptUrl", {accepted}}, {"/PauseScriptUrl", {"<r result=\"false\"/>"}}});
    web.server.readBodies(1024, 20, true);

    web.client().publish(1, false);
    ASSERT_TRUE(waitFor([&] { return progressTexts().size() >= 2; }));
    // Cancelling in the tab tells the server and sets the stored licence to zero, so nothing can
    // be resumed.
    ASSERT_TRUE(pool.pressCancel(1));
    const auto cancels = controlRequestsTo("/CancelScriptUrl");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(decodedFormFields(cancels[0].body),
              (Fields{{"username", userName}, {"license", std::to_string(licence)}}));
    EXPECT_EQ(publishLicense(), 0);
    EXPECT_FALSE(web.client().isPublishing());

    web.client().publish(1, false);
    // Texts add up over both publications, two for each by the time its first track is on its way.
    // Waiting for four therefore means that the second one is uploading.
    ASSERT_TRUE(waitFor([&] { return pool.addedCount() == 2 && progressTexts().size() >= 4; }));
    web.client().pausePublish();
    EXPECT_EQ(controlRequestsTo("/PauseScriptUrl").size(), 1u);
    // The refusal is logged, but the publication ends here all the same.
    EXPECT_EQ(loggedLinesHolding("Could not pause url="), 1);
    EXPECT_EQ(pool.openTabs(), 0);
    EXPECT_FALSE(web.client().isPublishing());
    EXPECT_EQ(loggedLinesHolding("license="), 0);
}

TEST_F(MixPublication, PausingAFailedPublicationKeepsItsLicence)
{
    makeTwoTrackMix();
    answerPublication("<r result=\"false\" failureReason=\"mixNameOccupied\"/>", {});
    answerControl({{"/PauseScriptUrl", {accepted}}});
    publishUntilBox("publish_mix_failed_title");
    ASSERT_TRUE(web.client().isPublishing());
    // The failure alone leaves the stored licence untouched; the pause is what saves it, so the
    // user can resume later.
    web.client().pausePublish();
    EXPECT_EQ(publishLicense(), licence);
    EXPECT_FALSE(web.client().isPublishing());
}

TEST_F(MixPublication, AskingFirstAndSigningInDecideWhetherItStarts)
{
    makeTwoTrackMix();
    web.client().publish(1, true); // the box answers Cancel

    // No wait is needed: declining ends the call before any sign-in request is made.
    EXPECT_EQ(web.shownBoxes().at(0).title, "publish_mix_title");
    EXPECT_FALSE(web.client().isPublishing());
    EXPECT_TRUE(controlRequestsTo("/SignInUrl").empty());
}
