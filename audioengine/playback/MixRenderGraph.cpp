/*
 * Renders one block in place: the decks write into it, then the volume is applied to their result,
 * with the same block context and event buffer handed to both.
 */
#include "audioengine/playback/MixRenderGraph.h"

namespace vexolin::audioengine
{
MixRenderGraph::MixRenderGraph()
{
    volume.prepare(blockSize, false);
}

void MixRenderGraph::render(MixDocument& mix, AudioProcessBuffer& block)
{
    decks.render(mix, block, block, &blockContext, &events);
    volume.process(block, block, &blockContext, &events);
}
} // namespace vexolin::audioengine
