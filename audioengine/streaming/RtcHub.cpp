/*
 * Owns the rings between the audio thread and its helper threads, and the functions that post to
 * and consume the decoder's pair. The audio thread's posts must not fail loudly: a block return or
 * stop that finds the ring full is kept in a list and retried before anything newer is posted. The
 * decoder thread's posts throw instead. On the consuming side, a message is popped and its tag
 * selects both the union member to read and the handler to call.
 */
#include "audioengine/streaming/RtcHub.h"

#include "audioengine/streaming/CaterpillarBlock.h"

#include <boost/make_shared.hpp>

namespace vexolin::audioengine
{
using namespace rtc;

namespace
{
boost::shared_ptr<osal::Semaphore> makeSemaphore()
{
    // Starts at zero, since no message is queued yet.
    return boost::make_shared<osal::Semaphore>(0);
}

// Posts one message to a ring that must have room; the decoder thread's posts.
template <typename Message, typename Fill>
void post(Fifo<Message>& ring, Fill fill)
{
    // A full ring throws here, before anything is filled or committed, so a failed post leaves no
    // partial message behind.
    Message* slot = ring.reserve();
    fill(*slot);
    ring.commit();
}

// Posts one message when the ring has room; the audio thread's posts.
template <typename Message, typename Fill>
bool tryPost(Fifo<Message>& ring, Fill fill)
{
    Message* slot = ring.tryReserve();
    if (slot == nullptr)
        return false;
    fill(*slot);
    // Committed only after filling, so the consumer cannot see a half-written slot.
    ring.commit();
    return true;
}

bool tryPostReturn(Fifo<URt2RTDecoder>& ring, StreamingClip* clip, CaterpillarBlock* block)
{
    return tryPost(ring, [&](URt2RTDecoder& message) {
        message.tag = tagReturnBlock;
        message.blockReturn = {clip, block};
    });
}

bool tryPostStop(Fifo<URt2RTDecoder>& ring)
{
    return tryPost(ring, [](URt2RTDecoder& message) { message.tag = tagStopDecoder; });
}
} // namespace

void DeferredPosts::keepReturn(CaterpillarBlock* block)
{
    // Flushing leaves the old link in a block, so it is cleared here or the new tail would lead
    // into an earlier chain. A block may be in the list only once: keeping it again would
    // overwrite its link.
    block->nextDeferredReturn = nullptr;
    if (lastReturn == nullptr)
        firstReturn = block;
    else
        lastReturn->nextDeferredReturn = block;
    lastReturn = block;
}

bool DeferredPosts::flush(Fifo<URt2RTDecoder>& ring)
{
    while (firstReturn != nullptr)
    {
        // Kept returns go out without a clip, as the list stores only blocks. A full ring leaves
        // this block at the head for the next flush.
        if (!tryPostReturn(ring, nullptr, firstReturn))
            return false;
        firstReturn = firstReturn->nextDeferredReturn;
        if (firstReturn == nullptr)
            lastReturn = nullptr;
    }
    // The stop goes last, even behind returns kept after it, because the loop ends at the stop.
    // With two returns and a stop kept and room for two messages, both returns go out and the
    // result is false; a later call posts the stop.
    if (stopWaiting)
        stopWaiting = !tryPostStop(ring);
    return !stopWaiting;
}

// The semaphores are declared before the rings, so they exist when the rings receive them. Rings
// that name the same semaphore, such as the two for uiHelper, wake the same consumer.
RtcHub::RtcHub()
    : uiHelper(makeSemaphore()), mixDocument(makeSemaphore()), trackLoader(makeSemaphore()), decoder(makeSemaphore()),
      eventCatcherToRt(makeSemaphore()), mixDocumentToRt(makeSemaphore()), trackLoaderToRt(makeSemaphore()),
      decoderToRt(makeSemaphore()), uiToRt(makeSemaphore()),
      eventCatcher2Rt("EventCatcher2RT", 128, eventCatcherToRt),
      rt2MixDoc("Rt2MixDoc", 8192, mixDocument),
      mixDoc2Rt("MixDoc2Rt", 256, mixDocumentToRt),
      rtui2UiHelper("rtui2uihelper", 512, uiHelper),
      ui2UiHelper("Ui2UiHelper", 32, uiHelper),
      rt2TrackLoader("Rt2TrackLoader", 2048, trackLoader),
      ui2TrackLoader("Ui2TrackLoader", 128, trackLoader),
      trackLoader2Rt("TrackLoader2Rt", 128, trackLoaderToRt),
      ui2Rt("Ui2Rt", 64, uiToRt),
      rtDecoder2Rt("RTDecoder2Rt", 64, decoderToRt),
      rt2RTDecoder("Rt2RTDecoder", 64, decoder)
{
}

RtcHub& getRtcHub()
{
    static RtcHub hub;
    return hub;
}

bool postDecodeRequest(const RTDecoderRequest& request)
{
    RtcHub& hub = getRtcHub();
    // Kept posts have first claim on free slots. On false the request is not kept, so the caller
    // has to ask again.
    if (!hub.deferredPosts.flush(hub.rt2RTDecoder))
        return false;
    return tryPost(hub.rt2RTDecoder, [&](URt2RTDecoder& message) {
        message.tag = tagDecodeBlock;
        message.request = request;
    });
}

void postReturnBlock(StreamingClip* clip, CaterpillarBlock* block)
{
    RtcHub& hub = getRtcHub();
    // The new return is posted directly only when nothing older is left, which keeps returns in
    // order. A null block is dropped when it cannot be posted, as there is nothing to give back.
    if (!hub.deferredPosts.flush(hub.rt2RTDecoder) || !tryPostReturn(hub.rt2RTDecoder, clip, block))
        if (block != nullptr)
            hub.deferredPosts.keepReturn(block);
}

void postDecoderStop()
{
    RtcHub& hub = getRtcHub();
    // The stop is kept as a flag, so several stops that find the ring full become one.
    if (!hub.deferredPosts.flush(hub.rt2RTDecoder) || !tryPostStop(hub.rt2RTDecoder))
        hub.deferredPosts.keepStop();
}

bool flushDeferredPosts()
{
    RtcHub& hub = getRtcHub();
    return hub.deferredPosts.flush(hub.rt2RTDecoder);
}

void postBlockDecoded(const RTDecoderRequest& reply)
{
    post(getRtcHub().rtDecoder2Rt, [&](URTDecoder2Rt& message) {
        message.tag = tagBlockDecoded;
        message.reply = reply;
    });
}

void postDecoderStopped()
{
    post(getRtcHub().rtDecoder2Rt, [](URTDecoder2Rt& message) { message.tag = tagDecoderStopped; });
}

void postEchoReply(std::int32_t value)
{
    post(getRtcHub().rtDecoder2Rt, [&](URTDecoder2Rt& message) {
        message.tag = tagEchoReply;
        message.echo = value;
    });
}

bool dispatchDecoderMessage(rt2rtdecoder::IRt2RTDecoder& target, bool wait)
{
    // Handlers get pointers into this local copy, valid only until they return. The message has
    // already left the ring, so a handler that throws does not see it again.
    URt2RTDecoder message;
    if (!getRtcHub().rt2RTDecoder.pop(message, wait))
        return false;
    switch (message.tag)
    {
    case tagDecodeBlock: target.decodeBlock(&message.request); break;
    case tagReturnBlock: target.returnBlock(&message.blockReturn); break;
    case tagStopDecoder: target.stopDecoder(); break;
    case tagEcho: target.echo(message.echo); break;
    default: break;
    }
    return true;
}

bool drainOneDecoderReply(rtdecoder2rt::IRTDecoder2Rt& target)
{
    URTDecoder2Rt message;
    // Passing false keeps the audio thread from ever waiting here.
    if (!getRtcHub().rtDecoder2Rt.pop(message, false))
        return false;
    switch (message.tag)
    {
    case tagBlockDecoded: target.blockDecoded(&message.reply); break;
    case tagDecoderStopped: target.decoderStopped(); break;
    case tagEchoReply: target.echoReply(message.echo); break;
    default: break;
    }
    return true;
}
} // namespace vexolin::audioengine
