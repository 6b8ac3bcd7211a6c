// CaterpillarBuffer's requests, preload walks, block sharing and delivered samples, with the test
// standing in for the decoder thread.
#include "StreamingFixtures.h"

#include "foundation/allocation/AllocationHeader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace streaming_test;
using testing::ElementsAre;

namespace
{
constexpr int blockSize = 8192;

struct AsyncBuffer
{
    explicit AsyncBuffer(int length = 200000) : source(new RampSource(length)), buffer(nullptr, source, true, true) {}
    ~AsyncBuffer()
    {
        // Runs before the members are destroyed. Messages still queued in the ring, which the
        // whole process shares, would otherwise turn up in the next test's decoderSide.
        decoderSide.takeAll();
    }

    // Posts what the buffer posted so far into decoderSide and answers it.
    void answerAll()
    {
        answer(decoderSide.takeAll(), *source);
        // Delivering a reply can make the buffer post again, for instance for the next block of a
        // preload walk. answer() has just cleared requests, so afterwards they hold only these new
        // ones.
        decoderSide.takeAll();
    }

    void play(int samples)
    {
        juce::AudioSampleBuffer out(2, samples);
        buffer.getNextAudioBlock(juce::AudioSourceChannelInfo(out));
    }

    RampSource* source;
    CaterpillarBuffer buffer;
    RecordingDecoderSide decoderSide;
};

std::vector<int> targets(const std::vector<rtc::RTDecoderRequest>& requests)
{
    std::vector<int> result;
    for (const auto& request : requests)
        result.push_back(request.target);
    return result;
}
} // namespace

TEST(CaterpillarBuffer, SeekAsksForPreviousCurrentAndNextBlockOfTheRing)
{
    AsyncBuffer clip;
    clip.buffer.setNextReadPosition(20000);
    clip.decoderSide.takeAll();
    // 20000 lies in the block at 2 * 8192 = 16384. Target 7 marks a request for the ring; a
    // preload request carries its slot number instead.
    EXPECT_THAT(clip.decoderSide.starts(), ElementsAre(8192, 16384, 24576));
    EXPECT_THAT(targets(clip.decoderSide.requests), ElementsAre(7, 7, 7));
    EXPECT_FALSE(clip.decoderSide.requests[0].refillFlag);
    EXPECT_EQ(clip.buffer.getPendingRequests(), 3);
}

TEST(CaterpillarBuffer, CurrentBlockOnlySeekAsksForTheCurrentBlockWithTheRefillFlag)
{
    AsyncBuffer clip;
    clip.buffer.setCurrentBlockOnly(true);
    clip.buffer.setNextReadPosition(20000);
    clip.decoderSide.takeAll();
    ASSERT_THAT(clip.decoderSide.starts(), ElementsAre(16384));
    EXPECT_TRUE(clip.decoderSide.requests[0].refillFlag);
    EXPECT_EQ(clip.decoderSide.requests[0].target, 7);
}

TEST(CaterpillarBuffer, CrossingABlockForwardAsksForTheBlockAfterTheNewCurrentOne)
{
    AsyncBuffer clip;
    clip.buffer.setNextReadPosition(3 * blockSize - 100);
    clip.answerAll();
    clip.play(64); // still in the block at 16384
    clip.play(64); // crosses into 24576
    clip.decoderSide.takeAll();
    EXPECT_THAT(clip.decoderSide.requests, testing::IsEmpty());
    // The reads so far ended at 24540 and 24604, so the second one passed 24576. The crossing
    // callback itself posts nothing; the next one asks for the block after the new current one.
    clip.play(64);
    clip.decoderSide.takeAll();
    EXPECT_THAT(clip.decoderSide.starts(), ElementsAre(32768));
}

TEST(CaterpillarBuffer, SeekWithRingRequestInFlightAsksNothingThenRefillsBackward)
{
    AsyncBuffer clip;
    clip.buffer.setNextReadPosition(40000); // block 32768
    clip.buffer.setNextReadPosition(30000); // block 24576, while the first seek's requests fly
    clip.decoderSide.takeAll();
    EXPECT_THAT(clip.decoderSide.starts(), ElementsAre(24576, 32768, 40960));
    clip.answerAll();
    // The first seek already brought 24576 and 32768, which the second position needs too. Only
    // its previous block, 16384, is missing, and the first callback after the replies asks for it.
    clip.play(64);
    clip.decoderSide.takeAll();
    EXPECT_THAT(clip.decoderSide.starts(), ElementsAre(16384));
}

TEST(CaterpillarBuffer, PreloadCueStartsAtTheSlotsRounding)
{
    struct Case
    {
        int slot;
        int cue;
        std::vector<std::int32_t> starts;
    };
    // 9000 lies in the block at 8192. Slot 4 starts there and takes three blocks, slot 1 starts
    // one block earlier at 0, and slot 0 starts at 8192 but takes only two.
    for (const Case& c : {Case{1, 9000, {0, 8192, 16384}}, Case{4, 9000, {8192, 16384, 24576}},
                          Case{0, 9000, {8192, 16384}}})
    {
        AsyncBuffer clip;
        clip.buffer.preloadCue(c.slot, c.cue);
        std::vector<std::int32_t> asked;
        // An answered block can lead to the next request, so three rounds cover the longest walk
        // and the fourth shows that it ends.
        for (int round = 0; round < 4; ++round)
        {
            clip.decoderSide.takeAll();
            for (const auto& request : clip.decoderSide.requests)
            {
                asked.push_back(request.start);
                EXPECT_EQ(request.target, c.slot);
            }
            clip.answerAll();
        }
        EXPECT_EQ(asked, c.starts) << "slot " << c.slot;
        EXPECT_EQ(clip.buffer.getPendingRequests(), 0);
    }
}

TEST(CaterpillarBuffer, PreloadedBlocksServeTheRingWithoutRequests)
{
    AsyncBuffer clip;
    clip.buffer.preloadCue(3, 50000);
    for (int round = 0; round < 3; ++round)
        clip.answerAll();
    // 58192 lies in the block at 57344, so the ring needs 49152, 57344 and 65536, just the three
    // that slot 3 loaded from the cue at 50000.
    clip.buffer.setNextReadPosition(50000 + 8192); // previous, current and next are all preloaded
    clip.decoderSide.takeAll();
    EXPECT_THAT(clip.decoderSide.requests, testing::IsEmpty());
    EXPECT_EQ(clip.buffer.getPendingRequests(), 0);
}

TEST(CaterpillarBuffer, PreloadFindsItsFirstBlockInTheRingAndContinues)
{
    AsyncBuffer clip;
    clip.buffer.setNextReadPosition(20000);
    clip.answerAll();
    clip.buffer.preloadCue(5, 24576 + 5);
    clip.decoderSide.takeAll();
    EXPECT_THAT(clip.decoderSide.starts(), ElementsAre(32768));
}

TEST(CaterpillarBuffer, BlockSharedByRingAndSlotReturnsOnceAfterBothReleasedIt)
{
    auto& pool = CaterpillarBlockManager::getInstance();
    const int inUse = pool.getInUseCount();
    {
        // Synchronous, so the blocks are in place when a seek returns and go back to the pool
        // directly; no decoder side has to answer.
        CaterpillarBuffer buffer(nullptr, new RampSource(200000), false, true);
        buffer.setNextReadPosition(20000);
        EXPECT_EQ(pool.getInUseCount(), inUse + 3);
        buffer.storeRingInPreloadSlot(2);
        buffer.storeRingInPreloadSlot(3);
        buffer.setNextReadPosition(100000); // the ring lets go of its three blocks
        EXPECT_EQ(pool.getInUseCount(), inUse + 6);
        buffer.clearSlot(2);
        EXPECT_EQ(pool.getInUseCount(), inUse + 6);
        buffer.clearSlot(3); // the block at 16384 stays: the ring's new blocks took the other entries
        EXPECT_EQ(pool.getInUseCount(), inUse + 4);
        // Leaves blocks held by both the ring and slot 4 for the destructor, which must still
        // return each of them once.
        buffer.storeRingInPreloadSlot(4);
    }
    EXPECT_EQ(pool.getInUseCount(), inUse);
}

TEST(CaterpillarBuffer, AsynchronousReturnsGoThroughTheDecoderThreadOnce)
{
    AsyncBuffer clip;
    clip.buffer.setNextReadPosition(20000);
    clip.answerAll();
    clip.buffer.storeRingInPreloadSlot(6);
    clip.buffer.setNextReadPosition(120000);
    clip.answerAll();
    // The seek to 120000 replaced all three old blocks in the ring, but slot 6 still holds them,
    // so no return is due yet.
    EXPECT_THAT(clip.decoderSide.returns, testing::IsEmpty());
    clip.buffer.releaseResources();
    clip.decoderSide.takeAll();
    EXPECT_EQ(clip.decoderSide.returns.size(), 3u);
}

TEST(CaterpillarBuffer, DeliversTheSourceAndSilenceAtAndPastItsEnd)
{
    constexpr int length = 20000;
    CaterpillarBuffer buffer(nullptr, new RampSource(length), false, true);
    buffer.setNextReadPosition(length - 3000);
    juce::AudioSampleBuffer out(3, 4000);
    out.clear();
    buffer.getNextAudioBlock(juce::AudioSourceChannelInfo(out));
    for (int i = 0; i < 4000; ++i)
    {
        const int position = length - 3000 + i;
        // Whole numbers up to 20000 are exact in a float, so the samples can be compared without a
        // tolerance.
        const float expected = position < length ? float(position) : 0.0f;
        ASSERT_EQ(out.getSample(0, i), expected) << position;
        ASSERT_EQ(out.getSample(1, i), -expected) << position;
        ASSERT_EQ(out.getSample(2, i), 0.0f) << position;
    }
    EXPECT_EQ(buffer.getNextReadPosition(), length + 1000);
}

TEST(CaterpillarBuffer, FullRequestRingLosesNoRequestAndNoBlock)
{
    auto& pool = CaterpillarBlockManager::getInstance();
    const int inUse = pool.getInUseCount();
    {
        AsyncBuffer clip;
        clip.buffer.setNextReadPosition(3 * blockSize - 64);
        clip.answerAll();
        fillRequestRing();
        clip.play(128); // crosses into 24576: the request for 32768 finds no room
        EXPECT_NO_THROW(clip.play(64));
        // A request that found no room must not count as pending, since no reply would ever lower
        // the count.
        EXPECT_EQ(clip.buffer.getPendingRequests(), 0);
        clip.decoderSide.takeAll();
        EXPECT_THAT(clip.decoderSide.requests, testing::IsEmpty());

        clip.play(64);
        clip.decoderSide.takeAll();
        EXPECT_THAT(clip.decoderSide.starts(), ElementsAre(32768));

        // A block return that finds the ring full waits for room.
        clip.answerAll();
        clip.buffer.setNextReadPosition(100000);
        clip.decoderSide.takeAll();
        fillRequestRing();
        answer(clip.decoderSide, *clip.source);
        // Four old blocks plus three new ones. An old block leaves the ring when its replacement
        // is delivered, and here its return can't be posted because the request ring is full.
        EXPECT_EQ(pool.getInUseCount(), inUse + 7);
        clip.decoderSide.takeAll();
        // The order matters: taking the filler messages makes room, flushing posts the waiting
        // returns, and the next takeAll() hands their blocks to the pool.
        flushDeferredPosts();
        clip.decoderSide.takeAll();
        EXPECT_EQ(pool.getInUseCount(), inUse + 4); // the ring's four entries
    }
    EXPECT_EQ(pool.getInUseCount(), inUse);
}

TEST(CaterpillarBuffer, SteadyAsynchronousPlaybackAllocatesNothing)
{
    // ReplyRouter appends each reply to a vector, which could allocate inside the counted section;
    // this one only delivers.
    struct Delivery : rtc::rtdecoder2rt::IRTDecoder2Rt
    {
        void blockDecoded(const rtc::RTDecoderRequest* reply) override { CaterpillarStream::deliver(*reply); }
        void decoderStopped() override {}
        void echoReply(std::int32_t) override {}
        void drain()
        {
            while (drainOneDecoderReply(*this))
            {
            }
        }
    } router;
    auto& pool = CaterpillarBlockManager::getInstance();
    AsyncBuffer clip;
    clip.buffer.setNextReadPosition(0);
    clip.answerAll();
    juce::AudioSampleBuffer out(2, 64);
    // 1000 reads of 64 samples make 64000 samples, so playback crosses seven block borders and the
    // counted part includes posting requests and taking in new blocks.
    for (int round = 0; round < 1000; ++round)
    {
        const auto before = allocation::allocationsOnThisThread();
        router.drain();
        clip.buffer.getNextAudioBlock(juce::AudioSourceChannelInfo(out));
        ASSERT_EQ(allocation::allocationsOnThisThread(), before) << "round " << round;
        // The decoder's part, outside the count: a reply for each request and the returns.
        clip.decoderSide.takeAll();
        for (rtc::RTDecoderRequest reply : clip.decoderSide.requests)
        {
            reply.block = pool.getFreeBlock(nullptr, 0);
            postBlockDecoded(reply);
        }
        clip.decoderSide.requests.clear();
    }
    // Hands over the last round's replies while clip still exists, so that their blocks don't stay
    // behind in the reply ring.
    router.drain();
}
