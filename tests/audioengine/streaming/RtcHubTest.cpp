// The hub's decoder rings and the decoder thread that serves them.
#include "StreamingFixtures.h"

#include <gtest/gtest.h>

using namespace streaming_test;

namespace
{
// Writes a message by hand, so that a test can send a tag that has no posting function. The fields
// are set before commit(), which hands the message to the reader.
void postRaw(std::int32_t tag, std::int32_t echo = 0)
{
    auto& ring = getRtcHub().rt2RTDecoder;
    auto* slot = ring.reserve();
    slot->tag = tag;
    slot->echo = echo;
    ring.commit();
}
} // namespace

TEST(RtcHub, EmptyRingsAnswerFalseAtOnce)
{
    RecordingDecoderSide decoderSide;
    ReplyRouter router;
    // The false asks not to wait, so an empty ring answers at once.
    EXPECT_FALSE(dispatchDecoderMessage(decoderSide, false));
    EXPECT_FALSE(drainOneDecoderReply(router));
}

TEST(RtcHub, UnknownTagIsConsumedAndTheNextCallSeesTheNextMessage)
{
    RecordingDecoderSide decoderSide;
    postRaw(4242);
    postRaw(rtc::tagEcho, 17);

    // True means that a message was taken, not that it was handled; a loop that drains until false
    // therefore gets past unknown tags.
    EXPECT_TRUE(dispatchDecoderMessage(decoderSide, false));
    EXPECT_TRUE(decoderSide.echoes.empty());
    EXPECT_TRUE(dispatchDecoderMessage(decoderSide, false));
    EXPECT_EQ(decoderSide.echoes, std::vector<std::int32_t>{17});
    EXPECT_FALSE(dispatchDecoderMessage(decoderSide, false));
}

TEST(RtcHub, SixtyThreeRequestsFitAndTheSixtyFourthFailsWithoutChangingTheRing)
{
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(postDecodeRequest({nullptr, i, {}, 1.0, false, 7})) << i;
    EXPECT_FALSE(postDecodeRequest({nullptr, 63, {}, 1.0, false, 7}));

    RecordingDecoderSide decoderSide;
    decoderSide.takeAll();
    ASSERT_EQ(decoderSide.requests.size(), 63u);
    // The accepted starts run from 0 to 62, so the refused request with 63 left no trace.
    EXPECT_EQ(decoderSide.requests.back().start, 62);
    // The counters kept their places: the ring takes and gives a message as before.
    EXPECT_TRUE(postDecodeRequest({nullptr, 99, {}, 1.0, false, 7}));
    decoderSide.takeAll();
    EXPECT_EQ(decoderSide.requests.back().start, 99);
}

TEST(RtcHubThreads, EchoIsAnsweredOnceWithTheSameValue)
{
    DecoderThreadSession session;
    postRaw(rtc::tagEcho, 12345);
    ASSERT_TRUE(session.router.drainUntil([&] { return !session.router.echoes.empty(); }));
    // A second answer would need time to arrive; without this wait the check could miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    session.router.drain();
    EXPECT_EQ(session.router.echoes, std::vector<std::int32_t>{12345});
}

TEST(RtcHubThreads, StopMessageIsAnsweredAndEndsTheThread)
{
    DecoderThreadSession session;
    ASSERT_TRUE(session.decoder.isThreadRunning());
    // The session's destructor calls stop() again, which then returns at once because the thread
    // has ended.
    EXPECT_TRUE(session.stop());
    EXPECT_EQ(session.router.stopped, 1);
    EXPECT_FALSE(session.decoder.isThreadRunning());
}

TEST(RtcHubThreads, UnreadableSourceIsAnsweredWithNullBlockAndNoBlockTaken)
{
    auto& pool = CaterpillarBlockManager::getInstance();
    const int freeBefore = pool.getFreeCount();
    DecoderThreadSession session;
    auto* source = new RampSource(100000);
    source->failing = true;
    CaterpillarBuffer buffer(nullptr, source, true, true);
    // Limits the seek to one block, hence one request and one reply.
    buffer.setCurrentBlockOnly(true);
    buffer.setNextReadPosition(0);

    ASSERT_TRUE(session.router.drainUntil([&] { return buffer.getPendingRequests() == 0; }));
    ASSERT_EQ(session.router.replies.size(), 1u);
    // The failed read is still answered, which brings the pending count down to 0; without a reply
    // the wait above would time out.
    EXPECT_EQ(session.router.replies[0].block, nullptr);
    EXPECT_EQ(pool.getFreeCount(), freeBefore);
}
