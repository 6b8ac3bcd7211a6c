#pragma once

#include "audioengine/streaming/RtcMessages.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace vexolin::audioengine
{
class CaterpillarBuffer;

// What a decode request names: an asynchronous buffer and the source it reads. Records are never
// freed, only reused, so a request or reply that outlives its buffer still names valid memory; the
// generation in its ticket tells whether the buffer that asked is still there.
//
//     CaterpillarStream* stream = CaterpillarStream::open(buffer, source);   // buffer's construction
//     postDecodeRequest({nullptr, start, stream->ticket(), ...});            // audio thread
//     CaterpillarStream::Reading reading(request.clip); reading.source()...  // decoder thread
//     CaterpillarStream::deliver(reply);                                     // audio thread, on 709
//     stream->close();                                                       // buffer's destruction
class CaterpillarStream
{
public:
    // A record for the buffer, from the process's records. Not for the audio thread.
    static CaterpillarStream* open(CaterpillarBuffer& buffer, juce::PositionableAudioSource& source);
    // Ends the buffer's use of the record: later replies and requests of its tickets are stale.
    // Waits until the decoder thread has finished reading the source and the audio thread has
    // finished handing a block to the buffer, so both may be deleted afterwards.
    void close();

    rtc::StreamTicket ticket();

    // Decoder thread: the source of a live ticket, held while this object lives; null when stale.
    class Reading
    {
    public:
        explicit Reading(const rtc::StreamTicket& ticket);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        juce::PositionableAudioSource* source() const { return liveSource; }

    private:
        CaterpillarStream& stream;
        juce::PositionableAudioSource* liveSource = nullptr;
    };

    // Audio thread: the buffer of a live ticket, held (it cannot close) while this object lives;
    // null when stale.
    class Delivery
    {
    public:
        explicit Delivery(const rtc::StreamTicket& ticket);
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        CaterpillarBuffer* buffer() const { return liveBuffer; }

    private:
        CaterpillarStream& stream;
        CaterpillarBuffer* liveBuffer = nullptr;
    };

    // Audio thread, for each 709 reply: hands the block to the buffer that asked, or, when that
    // buffer is gone, gives the block back to the pool through the decoder thread.
    static void deliver(const rtc::RTDecoderRequest& reply);

private:
    bool isCurrent(std::uint32_t generation) const;

    std::atomic<std::uint32_t> generation{0};
    std::atomic<CaterpillarBuffer*> buffer{nullptr};
    std::atomic<juce::PositionableAudioSource*> source{nullptr};
    std::atomic<bool> decoding{false}; // written by the decoder thread only
    std::atomic<bool> delivering{false}; // written by the audio thread only
};
} // namespace vexolin::audioengine
