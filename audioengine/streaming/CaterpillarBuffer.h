#pragma once

#include "audioengine/streaming/CaterpillarBlock.h"
#include "audioengine/streaming/RtcMessages.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace vexolin::audioengine
{
class CaterpillarStream;
class StreamingClip;

// Streams one clip's decoded audio: a ring of four pool blocks around the read position, which
// crawls along the source a block at a time, and seven preload slots of three blocks around
// positions the clip may jump to. An asynchronous buffer asks the decoder thread for blocks and
// runs on the audio thread; a synchronous one decodes on the calling thread when a block is
// needed. Blocks are shared between the ring and the slots by reference count.
//
//     CaterpillarBuffer buffer(clip, source, true, true);   // not on the audio thread
//     buffer.setNextReadPosition(start);                     // audio thread: asks for blocks
//     buffer.onBlockArrived(block, start, target);           // for each reply, via CaterpillarStream
//     buffer.getNextAudioBlock(info);                        // the blocks at hand, or silence
class CaterpillarBuffer : public juce::PositionableAudioSource
{
public:
    static constexpr int preloadSlotCount = 7;
    static constexpr int ringTarget = 7; // the target of requests for the ring

    CaterpillarBuffer(StreamingClip* clip, juce::PositionableAudioSource* source, bool asynchronous, bool ownsSource);
    // Gives every block back to the pool on the destroying thread; the audio thread must no longer
    // reach the buffer. Waits for the decoder thread to finish reading the source.
    ~CaterpillarBuffer() override;

    void setPlaybackRate(double rate) { playbackRate = rate; }
    // A full refill then asks for the current block only.
    void setCurrentBlockOnly(bool currentOnly) { currentBlockOnly = currentOnly; }

    void prepareToPlay(int, double) override {}
    // Clears the preload slots; the ring keeps its blocks.
    void releaseResources() override;
    // Refills, then copies what the ring holds at the read position; silence where it holds
    // nothing and at or past the source's end.
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition(juce::int64 position) override;
    juce::int64 getNextReadPosition() const override { return readPosition; }
    juce::int64 getTotalLength() const override { return source->getTotalLength(); }
    bool isLooping() const override { return false; }

    // Starts filling slot with the blocks at cue: slot 0 keeps the cue's block and the next, slot
    // 1 three blocks from the 16384-sample boundary below cue, the others three from the cue's
    // block. Ignored by synchronous buffers.
    void preloadCue(int slot, int cue);
    // The slot takes the ring's previous, current and next block around the read position.
    void storeRingInPreloadSlot(int slot);
    void clearSlot(int slot);

    // A decoded block (null when decoding failed) for target 0-6 (a slot) or 7 (the ring).
    void onBlockArrived(CaterpillarBlock* block, int start, int target);

    // Decode requests of this buffer not answered yet.
    int getPendingRequests() const { return pendingRequests; }
    // The clip named in this buffer's block returns; may be null.
    StreamingClip* getClip() const { return clip; }

private:
    struct BlockEntry
    {
        CaterpillarBlock* block = nullptr;
        std::int32_t start = -1;
    };

    struct PreloadSlot
    {
        std::array<BlockEntry, 3> entries;
        std::int32_t nextStart = -1; // the block the fill asks for next
        std::int32_t fillIndex = 3; // the entry the fill writes next; 3 when complete or idle
    };

    // How requestBlock answered.
    enum class Answer
    {
        pending, // posted to the decoder thread, or the request ring was full
        inRing, // the ring holds the block; nothing else happened
        arrived, // found in a slot or decoded here, and already handed to onBlockArrived
    };

    Answer requestBlock(int start, bool refillFlag, int target, CaterpillarBlock*& block);
    void postRequest(int start, bool refillFlag, int target);
    void countRequest(int target);
    CaterpillarBlock* decodeNow(int start);
    void refill(bool forced);
    CaterpillarBlock* findPreloaded(int start);
    BlockEntry& ringEntry(int start) { return ring[static_cast<std::size_t>((start >> blockShift) & 3)]; }
    void storeInRing(CaterpillarBlock* block, int start);
    void storeInEntry(BlockEntry& entry, CaterpillarBlock* block, int start);
    void releaseEntry(BlockEntry& entry);
    void giveBack(CaterpillarBlock* block);
    void fillPreloadEntry(CaterpillarBlock* block, int start, int slot);
    void continuePreload(int slot);
    void copyFromRing(const juce::AudioSourceChannelInfo& info, int offset, int count, int total);

    juce::PositionableAudioSource* source;
    bool ownsSource;
    bool asynchronous;
    StreamingClip* clip;
    double playbackRate = 1.0;
    std::array<BlockEntry, 4> ring;
    std::array<PreloadSlot, preloadSlotCount> slots;
    std::int32_t readPosition = 0;
    std::int32_t ringMask;
    std::int32_t lastRefillStart = 0;
    std::int32_t blockSize;
    std::int32_t blockShift;
    std::int32_t pendingRequests = 0;
    std::int32_t pendingSlotRequests = 0;
    bool currentBlockOnly = false;
    bool needsFullRefill = true;
    CaterpillarStream* stream = nullptr; // asynchronous buffers only
    rtc::StreamTicket ticket{};
};
} // namespace vexolin::audioengine
