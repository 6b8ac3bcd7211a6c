/*
 * Runs the decoder thread's loop, which takes one message at a time from the audio thread's ring
 * and handles it here. A decode request becomes a pool block filled from the requesting stream's
 * source and is posted back as a reply; a returned block goes to the pool. A failed decode still
 * gets a reply, but with a null block. Shutdown follows a fixed order: the stop message is posted,
 * the loop ends, and then the blocks still held in either ring or kept for later are reclaimed.
 */
#include "audioengine/streaming/RTDecoder.h"

#include "audioengine/streaming/CaterpillarBlockManager.h"
#include "audioengine/streaming/CaterpillarStream.h"
#include "audioengine/streaming/RtcHub.h"

#include <stdexcept>

namespace vexolin::audioengine
{
namespace
{
// JUCE 7 has five priorities for threads without real-time privileges.
juce::Thread::Priority juceThreadPriority(int priority)
{
    // The tests run from the top, so 7 fails this one and passes the next, giving high. Values
    // below 2 fall through to background.
    if (priority >= 8)
        return juce::Thread::Priority::highest;
    if (priority >= 6)
        return juce::Thread::Priority::high;
    if (priority >= 4)
        return juce::Thread::Priority::normal;
    if (priority >= 2)
        return juce::Thread::Priority::low;
    return juce::Thread::Priority::background;
}

// Both rings' consumer once the decoder loop and the audio callback are gone: only blocks matter.
class BlockReclaimer : public rtc::rt2rtdecoder::IRt2RTDecoder, public rtc::rtdecoder2rt::IRTDecoder2Rt
{
public:
    explicit BlockReclaimer(CaterpillarBlockManager& pool) : pool(pool) {}

    // A queued request owns no block yet, so dropping it loses nothing.
    void decodeBlock(const rtc::RTDecoderRequest*) override {}
    void returnBlock(const rtc::BlockReturn* blockReturn) override { pool.returnBlock(nullptr, blockReturn->block); }
    void stopDecoder() override {}
    void echo(std::int32_t) override {}

    void blockDecoded(const rtc::RTDecoderRequest* reply) override { pool.returnBlock(nullptr, reply->block); }
    void decoderStopped() override {}
    void echoReply(std::int32_t) override {}

private:
    CaterpillarBlockManager& pool;
};
} // namespace

RTDecoder& RTDecoder::getInstance(int priority, unsigned poolInitialCount)
{
    // The hub is made first, so it outlives the thread that uses it.
    getRtcHub();
    static RTDecoder decoder(CaterpillarBlockManager::getInstance(poolInitialCount));
    // A call while the thread runs leaves its priority unchanged; after the loop has ended, the
    // next call starts it again.
    if (!decoder.isThreadRunning())
        decoder.startThread(juceThreadPriority(priority));
    return decoder;
}

RTDecoder::RTDecoder(CaterpillarBlockManager& pool) : juce::Thread("RTDecoder"), pool(pool)
{
}

// At exit the audio thread is gone, so this thread may stand in as the ring's producer.
RTDecoder::~RTDecoder()
{
    if (isThreadRunning())
    {
        postDecoderStop();
        // The stop may have been kept because the ring was full. Flushing between the 10 ms waits
        // posts it once the thread has freed a slot; without this the wait might never end.
        while (!waitForThreadToExit(10))
            flushDeferredPosts();
    }
    reclaimUndeliveredBlocks();
}

void RTDecoder::run()
{
    loopEnded.store(false);
    bool wait = true;
    while (!threadShouldExit())
    {
        try
        {
            // After a handled message the next call only polls; it waits again once a poll finds
            // the ring empty.
            wait = !dispatchDecoderMessage(*this, wait);
        }
        catch (...)
        {
            // A failed message costs only itself: the thread lives on and polls for the next one.
            wait = false;
        }
    }
    loopEnded.store(true, std::memory_order_release);
}

bool RTDecoder::waitForLoopToEnd(int timeoutMs)
{
    // Also false when the loop has never run, because the flag starts out false.
    return waitForThreadToExit(timeoutMs) && loopEnded.load(std::memory_order_acquire);
}

void RTDecoder::reclaimUndeliveredBlocks()
{
    BlockReclaimer reclaimer(pool);
    while (drainOneDecoderReply(reclaimer))
    {
    }
    bool everythingPosted = false;
    // More returns may be kept than the ring can hold, so each pass posts what fits and then
    // empties the ring. The inner loop also runs after the last flush, which reclaims the final
    // batch.
    while (!everythingPosted)
    {
        everythingPosted = flushDeferredPosts();
        while (dispatchDecoderMessage(reclaimer, false))
        {
        }
    }
}

void RTDecoder::decodeBlock(const rtc::RTDecoderRequest* request)
{
    rtc::RTDecoderRequest reply = *request;
    CaterpillarBlock* block = nullptr;
    try
    {
        // The hold on the source ends with this try block, before the reply is posted, so a
        // closing buffer waits for the decoding but not for the post.
        CaterpillarStream::Reading reading(request->clip);
        if (reading.source() == nullptr)
            return; // the buffer that asked is gone: nobody waits for the reply
        block = pool.getFreeBlock(nullptr, 0);
        if (block == nullptr)
            throw std::runtime_error("no free block");
        juce::PositionableAudioSource& source = *reading.source();
        // Requests that follow on from the last block read straight ahead; only a jump sets the
        // position.
        if (source.getNextReadPosition() != request->start)
            source.setNextReadPosition(request->start);
        source.getNextAudioBlock(juce::AudioSourceChannelInfo(block, 0, block->getNumSamples()));
        reply.block = block;
    }
    catch (...)
    {
        // Reached with block still null when the pool had none to give. The reply still goes out,
        // so the buffer learns of the failure.
        pool.returnBlock(nullptr, block);
        reply.block = nullptr;
    }
    try
    {
        postBlockDecoded(reply);
    }
    catch (...)
    {
        // The reply ring was full, so no one else will ever give this block back. The rethrow ends
        // in the loop's catch.
        pool.returnBlock(nullptr, reply.block);
        throw;
    }
}

void RTDecoder::returnBlock(const rtc::BlockReturn* blockReturn)
{
    pool.returnBlock(blockReturn->clip, blockReturn->block);
}

void RTDecoder::stopDecoder()
{
    // Signalled before posting, so the loop ends even if a full reply ring makes the post throw.
    signalThreadShouldExit();
    postDecoderStopped();
}

void RTDecoder::echo(std::int32_t value)
{
    postEchoReply(value);
}
} // namespace vexolin::audioengine
