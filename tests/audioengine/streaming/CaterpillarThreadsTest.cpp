// CaterpillarBuffers fed by the real decoder thread: clips deleted with requests in flight, and a
// soak of random seeks, preloads, a full request ring and deleted clips.
#include "StreamingFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace streaming_test;

TEST(CaterpillarThreads, ReplyForADeletedClipReachesNoBufferAndItsBlockGoesBack)
{
    auto& pool = CaterpillarBlockManager::getInstance();
    const int inUse = pool.getInUseCount();
    DecoderThreadSession session;

    auto* slowSource = new RampSource(100000, 1.0f);
    slowSource->readDelay = std::chrono::milliseconds(30);
    auto deleted = std::make_unique<CaterpillarBuffer>(nullptr, slowSource, true, true);
    deleted->setNextReadPosition(0); // asks for the blocks at 0 and 8192
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    deleted.reset();
    CaterpillarBuffer fresh(nullptr, new RampSource(100000, 2.0f), true, true);
    fresh.setNextReadPosition(0);

    ASSERT_TRUE(session.router.drainUntil([&] {
        flushDeferredPosts();
        return fresh.getPendingRequests() == 0 && pool.getInUseCount() == inUse + 2;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    session.router.drain();
    EXPECT_EQ(fresh.getPendingRequests(), 0);

    juce::AudioSampleBuffer out(2, 2 * 8192);
    fresh.getNextAudioBlock(juce::AudioSourceChannelInfo(out));
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_EQ(out.getSample(0, i), 2.0f * float(i)) << i;
}

// The audio side stopped the decoder and drained no more: the replies still queued and a return
// posted after the loop ended must not take their blocks out of the pool for good.
TEST(CaterpillarThreads, BlocksLeftInTheRingsWhenTheDecoderStopsGoBackToThePool)
{
    auto& pool = CaterpillarBlockManager::getInstance();
    const int inUse = pool.getInUseCount();
    DecoderThreadSession session;
    CaterpillarBuffer buffer(nullptr, new RampSource(100000), true, true);
    buffer.setNextReadPosition(0); // asks for two blocks

    postDecoderStop();
    ASSERT_TRUE(session.decoder.waitForLoopToEnd(10000));
    ASSERT_EQ(pool.getInUseCount(), inUse + 2); // both replies wait in "RTDecoder2Rt"
    postReturnBlock(nullptr, pool.getFreeBlock(nullptr, 0));

    session.decoder.reclaimUndeliveredBlocks();
    EXPECT_EQ(pool.getInUseCount(), inUse);
}

namespace
{
constexpr int sampleRate = 44100;
constexpr int soakLength = 10 * 60 * sampleRate;

std::unique_ptr<CaterpillarBuffer> makeSoakClip()
{
    return std::make_unique<CaterpillarBuffer>(nullptr, new RampSource(soakLength), true, true);
}

// How often the soak met the cases it is there for.
struct SoakCounts
{
    int fullRequestRing = 0;
    int deletedInFlight = 0;
};

// One random action of the mix editor or the clip on clip, now and then.
void actRandomly(std::unique_ptr<CaterpillarBuffer>& clip, std::mt19937& random, SoakCounts& counts)
{
    std::uniform_int_distribution<int> position(-10000, soakLength + 10000);
    const int action = std::uniform_int_distribution<int>(0, 999)(random);
    if (action < 5)
        clip->setNextReadPosition(position(random));
    else if (action < 9)
        clip->preloadCue(std::uniform_int_distribution<int>(0, 6)(random), position(random));
    else if (action < 11)
        clip->storeRingInPreloadSlot(std::uniform_int_distribution<int>(2, 3)(random));
    else if (action < 13)
        clip->clearSlot(std::uniform_int_distribution<int>(0, 6)(random));
    else if (action < 14)
        clip->releaseResources();
    else if (action < 16)
    {
        fillRequestRing();
        ++counts.fullRequestRing;
    }
    else if (action < 18)
    {
        clip->setNextReadPosition(position(random));
        counts.deletedInFlight += clip->getPendingRequests() > 0 ? 1 : 0;
        clip = makeSoakClip();
    }
}
} // namespace

TEST(CaterpillarThreads, SoakGivesEveryBlockBackToThePool)
{
    auto& pool = CaterpillarBlockManager::getInstance();
    const int inUse = pool.getInUseCount();
    DecoderThreadSession session;
    std::mt19937 random(20261216);
    SoakCounts counts;

    std::vector<std::unique_ptr<CaterpillarBuffer>> clips;
    for (int i = 0; i < 3; ++i)
        clips.push_back(makeSoakClip());
    juce::AudioSampleBuffer out(2, 512);
    for (std::int64_t played = 0; played < soakLength; played += out.getNumSamples())
    {
        session.router.drain();
        flushDeferredPosts();
        auto& clip = clips[std::size_t(played / out.getNumSamples()) % clips.size()];
        actRandomly(clip, random, counts);
        clip->getNextAudioBlock(juce::AudioSourceChannelInfo(out));
    }
    clips.clear();
    EXPECT_GT(counts.fullRequestRing, 0);
    EXPECT_GT(counts.deletedInFlight, 0);

    EXPECT_TRUE(session.router.drainUntil([&] {
        flushDeferredPosts();
        return pool.getInUseCount() == inUse;
    })) << pool.getInUseCount() - inUse << " blocks still out";
    EXPECT_TRUE(session.stop());
}
