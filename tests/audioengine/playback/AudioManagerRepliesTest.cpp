// Decoder replies on the audio thread: a block reaches its clip's buffer only while a sequencer
// holds the clip; otherwise it goes back to the pool and one error line names the clip.
#include "PlaybackFixtures.h"

#include "tests/audioengine/streaming/StreamingFixtures.h"
#include "tests/support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <memory>

using namespace playback_test;
using streaming_test::RampSource;
using streaming_test::RecordingDecoderSide;

namespace
{
class AudioManagerReplies : public testing::Test
{
protected:
    // The body runs after the members are built, so lines logged during their construction are not
    // captured and do not upset the line counts.
    AudioManagerReplies() { juce::Logger::setCurrentLogger(&logger); }
    // Must happen here, before the members go: the current logger would otherwise point to a
    // destroyed object.
    ~AudioManagerReplies() override { juce::Logger::setCurrentLogger(nullptr); }

    // The buffer's first decode request answered with a pool block, as the decoder thread would.
    rtc::RTDecoderRequest answeredRequest(CaterpillarBuffer& buffer)
    {
        // Clears requests left from an earlier buffer, so that front() below belongs to this one.
        // Moving the read position is what makes the buffer ask for blocks.
        decoderSide.requests.clear();
        buffer.setNextReadPosition(0);
        decoderSide.takeAll();
        EXPECT_FALSE(decoderSide.requests.empty());
        rtc::RTDecoderRequest reply = decoderSide.requests.front();
        // Takes a block out of the pool, which raises the in-use count until the block is given
        // back.
        reply.block = pool.getFreeBlock(nullptr, 0);
        return reply;
    }

    CapturingLogger logger;
    RegisteredSequencers sequencers;
    // Declared before the manager, whose device is built on it, and therefore destroyed after it.
    StandInDevice::State state;
    AudioManager manager{std::make_unique<StandInDevice>(state)};
    RecordingDecoderSide decoderSide;
    CaterpillarBlockManager& pool = CaterpillarBlockManager::getInstance();
};
} // namespace

TEST_F(AudioManagerReplies, ReplyReachesTheBufferOfAClipThatEitherSequencerHolds)
{
    // Each pass gives the clip to one sequencer only, so both must be searched for the reply to
    // arrive.
    for (FakeSequencer* holder : {&sequencers.mix, &sequencers.player})
    {
        FakeClip clip(42);
        holder->clips = {clip.getSequencedClip()};
        CaterpillarBuffer buffer(&clip, new RampSource(100000), true, true);
        const rtc::RTDecoderRequest reply = answeredRequest(buffer);
        const int pending = buffer.getPendingRequests();

        manager.blockDecoded(&reply);

        // One request fewer pending shows that the buffer took the block; the empty returns below
        // show that it was not sent back as well.
        EXPECT_EQ(buffer.getPendingRequests(), pending - 1);
        EXPECT_TRUE(decoderSide.takeAll().returns.empty());
        // The clip dies at the end of this pass, so the sequencer must let go of it first.
        holder->clips.clear();
    }
    EXPECT_EQ(logger.lines.size(), 0);
}

TEST_F(AudioManagerReplies, ReplyForAClipNoSequencerHoldsReturnsItsBlockAndLogsTheWholeLibraryId)
{
    // The sequencer is not empty but holds a different clip, so a lookup that accepts any clip
    // would fail here.
    FakeClip held(7);
    sequencers.mix.clips = {held.getSequencedClip()};
    // The id is 2^32 + 5 = 4294967301. Cut to 32 bits it would be logged as 5.
    FakeClip clip((std::int64_t{1} << 32) + 5);
    // Counted before the buffer and the reply exist, and compared after the inner scope has
    // destroyed the buffer, so a block that never went back would show.
    const int inUse = pool.getInUseCount();
    {
        CaterpillarBuffer buffer(&clip, new RampSource(100000), true, true);
        const rtc::RTDecoderRequest reply = answeredRequest(buffer);

        manager.blockDecoded(&reply);

        decoderSide.takeAll();
        ASSERT_EQ(decoderSide.returns.size(), 1u);
        EXPECT_EQ(decoderSide.returns[0].block, reply.block);
        EXPECT_EQ(decoderSide.returns[0].clip, &clip);
    }
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].endsWith("Throwing away rendered block for tid=4294967301")) << logger.lines[0];
    EXPECT_TRUE(logger.lines[0].startsWith("ERR")) << logger.lines[0];
    EXPECT_EQ(pool.getInUseCount(), inUse);
}

TEST_F(AudioManagerReplies, ReplyForAClipDeletedInFlightReturnsItsBlockWithoutReadingTheClip)
{
    auto clip = std::make_unique<FakeClip>(42);
    sequencers.mix.clips = {clip->getSequencedClip()};
    auto buffer = std::make_unique<CaterpillarBuffer>(clip.get(), new RampSource(100000), true, true);
    const int inUse = pool.getInUseCount();
    const rtc::RTDecoderRequest reply = answeredRequest(*buffer);
    // The reply outlives both objects, so its clip pointer now dangles and may be compared but not
    // followed.
    buffer.reset();
    clip.reset();

    manager.blockDecoded(&reply);

    decoderSide.takeAll();
    ASSERT_EQ(decoderSide.returns.size(), 1u);
    EXPECT_EQ(decoderSide.returns[0].block, reply.block);
    ASSERT_EQ(logger.lines.size(), 1);
    // The id lives in the deleted clip and cannot be read, so the line gives -1 instead of 42.
    EXPECT_TRUE(logger.lines[0].endsWith("Throwing away rendered block for tid=-1")) << logger.lines[0];
    EXPECT_EQ(pool.getInUseCount(), inUse);
}
