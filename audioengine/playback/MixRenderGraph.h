#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/events/EventBuffer.h"
#include "audioengine/graph/AudioProcess.h"
#include "audioengine/processes/VolumeAudioProcess.h"
#include "audioengine/playback/DeckRenderer.h"

class MixDocument;

namespace vexolin::audioengine
{
// What the playback graph does for the mix editor's sequencer, for one private mix away from the
// device: each clip renders into its lane through the lane's resampler, the transitions cross-fade the two lanes, the lanes
// are summed and the output volume applied. All buffers are made at construction.
class MixRenderGraph
{
public:
    static constexpr int blockSize = 64;

    MixRenderGraph();

    // Renders one block of `mix` into `block` (2 channels, blockSize samples, cleared, carrying
    // the time-line position of its first sample).
    void render(MixDocument& mix, AudioProcessBuffer& block);

    VolumeAudioProcess volume{"volume", -100.0f, 6.0f};

private:
    static constexpr double resamplerMaxRate = 16.0;

    DeckRenderer decks{resamplerMaxRate, blockSize};
    BlockContext blockContext;
    EventBuffer events;
};
} // namespace vexolin::audioengine
