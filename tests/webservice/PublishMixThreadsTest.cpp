#include "tests/support/MessageLoop.h"
#include "tests/webservice/support/PublishFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace publishreplies;

namespace
{
class PublishMixThreads : public PublishFixture
{
protected:
    PublishMixThreads() { makeTwoTrackMix(); }

    // The main server keeps its reply to the mix upload until the gate opens; tracks then finish.
    void holdTheMixReply()
    {
        web.server.answer([this](const LoopbackHttpServer::Request& request) {
            if (request.path == "/SendMixScriptUrl")
            {
                mixReplyGate.wait();
                return LoopbackHttpServer::Reply{200, mixNamingBothTracks};
            }
            return LoopbackHttpServer::Reply{200, trackReplies++ == 0 ? nextTrackG2 : uploadComplete};
        });
    }

    ReplyGate mixReplyGate;
    std::atomic<int> trackReplies{0};
};
} // namespace

// Pause and cancel reach the publication at every stage of its thread: before the mix is sent,
// during it, between and during the track uploads. Each ends it at once, without an error box.
TEST_F(PublishMixThreads, PauseAndCancelStopTheThreadAtAnyPoint)
{
    answerPublication(mixNamingBothTracks, {nextTrackG2, uploadComplete});
    answerControl({{"/PauseScriptUrl", {accepted}}, {"/CancelScriptUrl", {accepted}}});
    web.server.readBodies(16384, 20, true); // each track takes longer than the longest wait below
    for (const int afterMs : {0, 1, 5, 20, 60, 150})
        for (const bool pausing : {true, false})
        {
            web.client().publish(1, false);
            ASSERT_TRUE(web.client().isPublishing());
            runMessagesUntil([] { return false; }, afterMs);
            if (pausing)
                web.client().pausePublish();
            else
                web.client().cancelPublish();
            EXPECT_FALSE(web.client().isPublishing()) << afterMs;
            EXPECT_EQ(publishLicense(), pausing ? licence : 0) << afterMs;
        }
    runMessagesUntil([] { return false; }, 200);
    EXPECT_FALSE(boxShown("publish_mix_failed_title"));
    EXPECT_EQ(pool.openTabs(), 0);
    EXPECT_EQ(controlRequestsTo("/PauseScriptUrl").size(), 6u);
    EXPECT_EQ(controlRequestsTo("/CancelScriptUrl").size(), 6u);
}

// The publishing thread holds no library lock while the service reads the mix: a writer (an analyser
// storing its results) gets the write lock, and a reader after it the read lock, while the upload
// still waits for its reply.
TEST_F(PublishMixThreads, TheLibraryStaysOpenToReadersDuringTheMixUpload)
{
    holdTheMixReply();
    web.client().publish(1, false);
    ASSERT_TRUE(mixReplyGate.waitUntilReached(20000));

    auto writer = std::async(std::launch::async, [this] {
        const MusicRepository::WriteLock lock(*repository);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto reader = std::async(std::launch::async, [this] { const MusicRepository::ReadLock lock(*repository); });
    const bool granted = reader.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(granted);
    mixReplyGate.open();
    EXPECT_EQ(writer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(waitFor([&] { return boxShown("successfully_published_mix_title"); }));
}

// The editor's mix is copied when publishing starts: replacing it (the sequencer deletes the old
// document) while the thread runs leaves the publication going on its copy.
TEST_F(PublishMixThreads, ReplacingTheEditorsMixLeavesThePublicationRunning)
{
    holdTheMixReply();
    web.client().publish(1, false);
    sequencer.setMixDocument(std::make_unique<MixDocument>("next"));
    ASSERT_TRUE(mixReplyGate.waitUntilReached(20000));
    sequencer.setMixDocument(std::make_unique<MixDocument>("after"));
    mixReplyGate.open();
    ASSERT_TRUE(waitFor([&] { return boxShown("successfully_published_mix_title"); }));
    EXPECT_EQ(web.requestsTo("/SendTrackScriptUrl").size(), 2u);
}
