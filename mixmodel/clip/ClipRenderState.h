#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "mixmodel/clip/FadeWindow.h"
#include "mixmodel/positions/PositionSegment.h"

#include <cstdint>

// What a clip's block render keeps from one block to the next. The buffers are sized at the
// clip's first prepare, so the render itself never allocates.
struct ClipRenderState
{
    ClipRenderState()
    {
        previousChunk.sourcePosition = -1.0;
        previousChunk.rate = 1.0;
    }

    // The clip's signal for the block: 2 channels x the engine block size.
    vexolin::audioengine::AudioProcessBuffer renderBuffer;
    // The faded-out continuation of the previous chunk after a restart: 2 channels x N.
    vexolin::audioengine::AudioProcessBuffer tailBuffer;
    // How much of the running crossfade is done; N when none runs.
    std::int32_t fadePosition = FadeWindow::N;
    // The last rendered chunk, its source position advanced to where it ended.
    play_chunk previousChunk;
    bool wasActive = false;
    // The next block's first chunk restarts.
    bool resyncRequested = false;
    bool wasGliding = false;
    float previousGain = 0.0f;
    float glideGain = 0.0f;
};
