#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/resampling/StereoResampler.h"

class MixDocument;

namespace vexolin::audioengine
{
class BlockContext;
class EventBuffer;

// The two mixer decks a mix plays on: every clip on deck 0 or 1 renders through its deck's
// resampler into that deck's lane, the transitions cross-fade the two lanes in place, and the
// output is their sum. A clip on any other deck is not heard. Only the constructor and setBlockSize
// allocate; render takes the clip container's lock, then the transition container's, one after
// the other.
class DeckRenderer
{
public:
    DeckRenderer(double resamplerMaxRate, int blockSize);

    // Sizes the two lanes and the scratch block (2 channels) and marks them silent. Not on the
    // audio thread.
    void setBlockSize(int blockSize);
    // One block of `mix` into `out`, at the position and rate that `in` carries (in and out may be
    // the same block). The context and events are passed to the clips and transitions unchanged.
    void render(MixDocument& mix, AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                EventBuffer* events);

    const AudioProcessBuffer& getLane(int deck) const { return lanes[deck]; }
    int getBlockSize() const { return scratch.capacity; }

private:
    void renderClips(MixDocument& mix, AudioProcessBuffer& in, BlockContext* blockContext, EventBuffer* events);
    void renderTransitions(MixDocument& mix, BlockContext* blockContext, EventBuffer* events);

    AudioProcessBuffer lanes[2];
    StereoResampler resamplers[2];
    AudioProcessBuffer scratch;
};
} // namespace vexolin::audioengine
