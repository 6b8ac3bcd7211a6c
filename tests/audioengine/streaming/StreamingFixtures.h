#pragma once

#include "audioengine/plugin_host/AudioPluginManager.h"
#include "audioengine/streaming/CaterpillarBlockManager.h"
#include "audioengine/streaming/CaterpillarBuffer.h"
#include "audioengine/streaming/CaterpillarStream.h"
#include "audioengine/streaming/RTDecoder.h"
#include "audioengine/streaming/RtcHub.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

namespace streaming_test
{
using namespace vexolin::audioengine;

// A source whose left sample at position p is p * scale and right one -p * scale, silent past its
// end; it can be told to take its time or to fail, as a slow or broken decoder would.
class RampSource : public juce::PositionableAudioSource
{
public:
    explicit RampSource(int length, float scale = 1.0f) : length(length), scale(scale) {}

    std::chrono::milliseconds readDelay{0};
    bool failing = false;

    void prepareToPlay(int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override
    {
        if (failing)
            throw std::runtime_error("unreadable");
        std::this_thread::sleep_for(readDelay);
        for (int i = 0; i < info.numSamples; ++i)
        {
            const auto p = position + i;
            const float value = p < length ? float(p) * scale : 0.0f;
            info.buffer->setSample(0, info.startSample + i, value);
            info.buffer->setSample(1, info.startSample + i, -value);
        }
        position += info.numSamples;
    }
    void setNextReadPosition(juce::int64 p) override { position = p; }
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return length; }
    bool isLooping() const override { return false; }

private:
    juce::int64 length;
    float scale;
    juce::int64 position = 0;
};

// A clip's file source: a juce reader source over the host's reader, owning the reader.
struct TrackHolder
{
    quellor::TrackReader track;
};

class TrackSource : private TrackHolder, public juce::AudioFormatReaderSource
{
public:
    explicit TrackSource(quellor::TrackReader opened)
        : TrackHolder{std::move(opened)}, juce::AudioFormatReaderSource(track.reader.get(), false)
    {
    }
};

// Null when the host cannot play the file.
inline TrackSource* openTrack(const juce::File& file)
{
    auto track = quellor::AudioPluginManager::getInstance().createReaderFor(file.createInputStream().release(), true);
    return track.reader == nullptr ? nullptr : new TrackSource(std::move(track));
}

// Stands in for the decoder thread on the test's thread: records what the audio side posted.
struct RecordingDecoderSide : rtc::rt2rtdecoder::IRt2RTDecoder
{
    std::vector<rtc::RTDecoderRequest> requests;
    std::vector<rtc::BlockReturn> returns;
    std::vector<std::int32_t> echoes;
    int stops = 0;

    void decodeBlock(const rtc::RTDecoderRequest* request) override { requests.push_back(*request); }
    void returnBlock(const rtc::BlockReturn* blockReturn) override { returns.push_back(*blockReturn); }
    void stopDecoder() override { ++stops; }
    void echo(std::int32_t value) override { echoes.push_back(value); }

    // Takes every queued message; the returned blocks go back to the process's pool.
    RecordingDecoderSide& takeAll()
    {
        const std::size_t returned = returns.size();
        while (dispatchDecoderMessage(*this, false))
        {
        }
        for (std::size_t i = returned; i < returns.size(); ++i)
            CaterpillarBlockManager::getInstance().returnBlock(nullptr, returns[i].block);
        return *this;
    }

    std::vector<std::int32_t> starts() const
    {
        std::vector<std::int32_t> result;
        for (const auto& request : requests)
            result.push_back(request.start);
        return result;
    }
};

// Answers every recorded request as the decoder thread would, then hands each reply over as the
// audio callback does.
inline void answer(RecordingDecoderSide& decoderSide, juce::PositionableAudioSource& source)
{
    for (rtc::RTDecoderRequest reply : decoderSide.requests)
    {
        reply.block = CaterpillarBlockManager::getInstance().getFreeBlock(nullptr, 0);
        source.setNextReadPosition(reply.start);
        source.getNextAudioBlock(juce::AudioSourceChannelInfo(reply.block, 0, reply.block->getNumSamples()));
        CaterpillarStream::deliver(reply);
    }
    decoderSide.requests.clear();
}

// Fills "Rt2RTDecoder" with messages of a tag nobody handles; returns how many it posted.
inline int fillRequestRing()
{
    auto& ring = getRtcHub().rt2RTDecoder;
    int posted = 0;
    while (auto* slot = ring.tryReserve())
    {
        slot->tag = 0;
        ring.commit();
        ++posted;
    }
    return posted;
}

// The audio callback's side of "RTDecoder2Rt": replies go to their buffers.
struct ReplyRouter : rtc::rtdecoder2rt::IRTDecoder2Rt
{
    std::vector<rtc::RTDecoderRequest> replies;
    std::vector<std::int32_t> echoes;
    int stopped = 0;

    void blockDecoded(const rtc::RTDecoderRequest* reply) override
    {
        replies.push_back(*reply);
        CaterpillarStream::deliver(*reply);
    }
    void decoderStopped() override { ++stopped; }
    void echoReply(std::int32_t value) override { echoes.push_back(value); }

    void drain()
    {
        while (drainOneDecoderReply(*this))
        {
        }
    }

    // Drains until done() holds; false after ten seconds.
    template <typename Condition>
    bool drainUntil(Condition done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (drain(); !done(); drain())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
};

// The audio callback's side of "RTDecoder2Rt" that only hands each reply to its buffer, recording
// nothing (for render loops that must not allocate).
struct DeliveringReplies : rtc::rtdecoder2rt::IRTDecoder2Rt
{
    void blockDecoded(const rtc::RTDecoderRequest* reply) override { CaterpillarStream::deliver(*reply); }
    void decoderStopped() override {}
    void echoReply(std::int32_t) override {}
};

// The process's decoder thread for one test: started by the constructor, stopped by the
// destructor through the stop message, as the audio callback stops it.
class DecoderThreadSession
{
public:
    DecoderThreadSession() : decoder(RTDecoder::getInstance(8, 0)) {}
    ~DecoderThreadSession() { stop(); }

    bool stop()
    {
        if (!decoder.isThreadRunning())
            return true;
        postDecoderStop();
        const int before = router.stopped;
        const bool answered = router.drainUntil([&] {
            flushDeferredPosts(); // the stop waits for room in the ring, as the audio callback keeps it
            return router.stopped > before;
        });
        return answered && decoder.waitForThreadToExit(10000);
    }

    RTDecoder& decoder;
    ReplyRouter router;
};
} // namespace streaming_test
