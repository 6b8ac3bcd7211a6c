/*
 * Mixes one block of a two-deck mix. Clips are rendered one by one into a scratch block and added
 * to their deck's lane, then the transitions rework both lanes, and the sum goes to the output.
 * The order matters, because a transition needs both lanes complete.
 */
#include "audioengine/playback/DeckRenderer.h"

#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include <mutex>

namespace vexolin::audioengine
{
DeckRenderer::DeckRenderer(double resamplerMaxRate, int blockSize)
    : resamplers{{false, resamplerMaxRate}, {false, resamplerMaxRate}}
{
    setBlockSize(blockSize);
}

void DeckRenderer::setBlockSize(int blockSize)
{
    for (AudioProcessBuffer* buffer : {&lanes[0], &lanes[1], &scratch})
    {
        buffer->setSize(2, blockSize);
        buffer->silent = true;
    }
}

void DeckRenderer::render(MixDocument& mix, AudioProcessBuffer& in, AudioProcessBuffer& out,
                          BlockContext* blockContext, EventBuffer* events)
{
    for (AudioProcessBuffer& lane : lanes)
    {
        // Each lane takes over the input's state and valid length but starts silent, so nothing
        // from the previous block leaks into the sum.
        lane.copyStateFrom(in, 0.0);
        lane.validLength = in.validLength;
        lane.silent = true;
    }
    renderClips(mix, in, blockContext, events);
    renderTransitions(mix, blockContext, events);
    // The output is first written here, after the clips have finished reading the input, which is
    // what lets both be the same block.
    out.copyFrom(lanes[0]);
    out.addFrom(lanes[1]);
}

void DeckRenderer::renderClips(MixDocument& mix, AudioProcessBuffer& in, BlockContext* blockContext,
                               EventBuffer* events)
{
    const std::lock_guard clipsLock(mix.getTracks().getLock());
    AudioProcess* process = nullptr;
    for (int index = 0; mix.getTracks().getProcess(index, &process); ++index)
    {
        auto* clip = dynamic_cast<AudioClip*>(process);
        // The range check also guards the two-element arrays indexed by channel below.
        if (clip == nullptr || clip->getChannel() < 0 || clip->getChannel() > 1)
            continue;
        // Scratch is shared by all clips, so the flag left by the previous one is reset before the
        // next renders.
        scratch.silent = true;
        clip->setStereoResampler(&resamplers[clip->getChannel()]);
        clip->process(in, scratch, blockContext, events);
        lanes[clip->getChannel()].addFrom(scratch);
    }
}

void DeckRenderer::renderTransitions(MixDocument& mix, BlockContext* blockContext, EventBuffer* events)
{
    const std::lock_guard transitionsLock(mix.getTransitions().getLock());
    AudioProcessBuffer* both[] = {&lanes[0], &lanes[1]};
    AudioProcess* process = nullptr;
    for (int index = 0; mix.getTransitions().getProcess(index, &process); ++index)
        if (auto* transition = dynamic_cast<TransitionAudioProcess*>(process))
            transition->render(2, both, both, blockContext, events);
}
} // namespace vexolin::audioengine
