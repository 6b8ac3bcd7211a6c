#pragma once

#include "audioengine/streaming/RtcHandlers.h"
#include "audioengine/streaming/RtcMessages.h"
#include "foundation/osal/Semaphore.h"
#include "foundation/rings/Fifo.h"

#include <boost/shared_ptr.hpp>

namespace vexolin::audioengine
{
namespace rtc
{
// Block returns and the stop message that found "Rt2RTDecoder" full, kept by the audio thread
// (its only user) until there is room, so no block leaves the pool for good. Allocation-free: the
// returns are linked through the blocks themselves.
class DeferredPosts
{
public:
    void keepReturn(CaterpillarBlock* block);
    void keepStop() { stopWaiting = true; }
    // Posts what was kept, in order, while the ring has room; true when nothing is left.
    bool flush(Fifo<URt2RTDecoder>& ring);

private:
    CaterpillarBlock* firstReturn = nullptr;
    CaterpillarBlock* lastReturn = nullptr;
    bool stopWaiting = false;
};
} // namespace rtc

// The process's rings between the audio thread and the threads it must never wait for, with the
// semaphores their consumers wait on. Only "Rt2RTDecoder" and "RTDecoder2Rt" carry traffic.
struct RtcHub
{
    RtcHub();

    boost::shared_ptr<osal::Semaphore> uiHelper, mixDocument, trackLoader, decoder, eventCatcherToRt, mixDocumentToRt,
        trackLoaderToRt, decoderToRt, uiToRt;

    Fifo<rtc::URtEventCatcher2Rt> eventCatcher2Rt;
    Fifo<rtc::URt2MixDoc> rt2MixDoc;
    Fifo<rtc::UMixDoc2Rt> mixDoc2Rt;
    Fifo<rtc::URt2UiHelper> rtui2UiHelper;
    Fifo<rtc::UUi2UiHelper> ui2UiHelper;
    Fifo<rtc::URt2TrackLoader> rt2TrackLoader;
    Fifo<rtc::UUi2TrackLoader> ui2TrackLoader;
    Fifo<rtc::UTrackLoader2Rt> trackLoader2Rt;
    Fifo<rtc::UUi2Rt> ui2Rt;
    Fifo<rtc::URTDecoder2Rt> rtDecoder2Rt;
    Fifo<rtc::URt2RTDecoder> rt2RTDecoder;

    rtc::DeferredPosts deferredPosts; // audio thread only
};

// The process's hub, made on first use and destroyed at exit.
RtcHub& getRtcHub();

// Audio thread. None of these allocates, waits or throws; each first posts what earlier calls kept.
// false when "Rt2RTDecoder" is full: the request is not posted.
bool postDecodeRequest(const rtc::RTDecoderRequest& request);
// Kept and posted later when the ring is full.
void postReturnBlock(StreamingClip* clip, CaterpillarBlock* block);
void postDecoderStop();
// Posts what the calls above kept; the audio callback calls it once per engine sub-block. True when
// nothing is left.
bool flushDeferredPosts();

// Decoder thread; a full "RTDecoder2Rt" throws (the ring's overflow).
void postBlockDecoded(const rtc::RTDecoderRequest& reply);
void postDecoderStopped();
void postEchoReply(std::int32_t value);

// Consumer of "Rt2RTDecoder": hands one message to target, waiting for one when wait is true;
// false at once when wait is false and none is queued. Unknown tags are consumed and ignored.
bool dispatchDecoderMessage(rtc::rt2rtdecoder::IRt2RTDecoder& target, bool wait);
// Consumer of "RTDecoder2Rt" on the audio thread: never waits; false when the ring was empty.
bool drainOneDecoderReply(rtc::rtdecoder2rt::IRTDecoder2Rt& target);
} // namespace vexolin::audioengine
