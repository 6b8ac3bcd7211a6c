#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace vexolin::audioengine
{
// Every block of decoded audio on the streaming road holds this many stereo samples.
int getCaterpillarBlockSize();
// log2 of the block size: buffers shift sample positions by it to find a block.
int getCaterpillarBlockShift();

// A pool block: 8192 stereo samples and a plain reference count. Only the thread that runs the
// buffer holding it touches the count, so it is not atomic.
class CaterpillarBlock : public juce::AudioSampleBuffer
{
public:
    CaterpillarBlock();
    virtual ~CaterpillarBlock() = default;

    void addRef() { ++references; }
    // True when the caller dropped the last reference and must give the block back.
    bool release() { return --references == 0; }

    // Link of the audio thread's list of returns that waited for room in the request ring.
    CaterpillarBlock* nextDeferredReturn = nullptr;

private:
    std::int32_t references = 0;
};
} // namespace vexolin::audioengine
