#pragma once

#include "audioengine/streaming/RtcHandlers.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace vexolin::audioengine
{
class CaterpillarBlockManager;

// The "RTDecoder" thread: serves the audio thread's decode requests one at a time, each with one
// pool block of decoded audio, and gives blocks back to the pool for it.
class RTDecoder : public juce::Thread, public rtc::rt2rtdecoder::IRt2RTDecoder
{
public:
    // The process's decoder thread, started at priority (0 to 10) when it is not running; the pool
    // is made with poolInitialCount if it does not exist yet. Destroyed at exit.
    static RTDecoder& getInstance(int priority, unsigned poolInitialCount);

    ~RTDecoder() override;

    void run() override;
    // Waits up to timeoutMs for the thread to end after a stop message; true once it has. The
    // thread's own flag is read too: JUCE waits by polling, which the thread sanitizer cannot see.
    bool waitForLoopToEnd(int timeoutMs);
    // Once the loop has ended and no audio callback runs: gives back to the pool the blocks of
    // replies nobody drained and of returns still queued or kept for the ended loop.
    void reclaimUndeliveredBlocks();

    void decodeBlock(const rtc::RTDecoderRequest* request) override;
    void returnBlock(const rtc::BlockReturn* blockReturn) override;
    // Leaves the loop after this message and answers 710.
    void stopDecoder() override;
    void echo(std::int32_t value) override;

private:
    explicit RTDecoder(CaterpillarBlockManager& pool);

    CaterpillarBlockManager& pool;
    std::atomic<bool> loopEnded{false};
};
} // namespace vexolin::audioengine
