#include "audioengine/playback/MixRenderGraph.h"

#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

namespace vexolin::audioengine
{
MixRenderGraph::MixRenderGraph()
{
    for (AudioProcessBuffer& lane : lanes)
        lane.setSize(2, blockSize);
    volume.prepare(blockSize, false);
}

void MixRenderGraph::render(MixDocument& mix, AudioProcessBuffer& block)
{
    for (AudioProcessBuffer& lane : lanes)
    {
        lane.copyStateFrom(block, 0.0);
        lane.validLength = block.validLength;
        lane.silent = true;
    }
    renderClips(mix, block);
    renderTransitions(mix);
    block.copyFrom(lanes[0]);
    block.addFrom(lanes[1]);
    volume.process(block, block, &blockContext, &events);
}

// A clip whose lane is neither 0 nor 1 (a damaged document) is not rendered.
void MixRenderGraph::renderClips(MixDocument& mix, AudioProcessBuffer& block)
{
    AudioProcess* process = nullptr;
    for (int index = 0; mix.getTracks().getProcess(index, &process); ++index)
    {
        auto* clip = dynamic_cast<AudioClip*>(process);
        if (clip == nullptr || clip->getChannel() < 0 || clip->getChannel() > 1)
            continue;
        scratch.silent = true;
        clip->setStereoResampler(&resamplers[clip->getChannel()]);
        clip->process(block, scratch, &blockContext, &events);
        lanes[clip->getChannel()].addFrom(scratch);
    }
}

void MixRenderGraph::renderTransitions(MixDocument& mix)
{
    AudioProcessBuffer* both[] = {&lanes[0], &lanes[1]};
    AudioProcess* process = nullptr;
    for (int index = 0; mix.getTransitions().getProcess(index, &process); ++index)
        if (auto* transition = dynamic_cast<TransitionAudioProcess*>(process))
            transition->render(2, both, both, &blockContext, &events);
}
} // namespace vexolin::audioengine
