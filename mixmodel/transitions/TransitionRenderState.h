#pragma once

#include "audioengine/processes/CrossfadeAudioProcess.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

// What a prepared transition renders with: the two views of its curve, the two lanes' crossfade
// processes, and the render thread's own copy of the points.
struct TransitionAudioProcess::RenderState
{
    explicit RenderState(TransitionAudioProcess& owner) : fadeOut(owner, true), fadeIn(owner, false) {}

    EnvelopeImpl fadeOut;
    EnvelopeImpl fadeIn;
    vexolin::audioengine::CrossfadeAudioProcess firstLane{"x-fade", false};
    vexolin::audioengine::CrossfadeAudioProcess secondLane{"x-fade", false};
    std::vector<FadePoint> renderPoints;
    std::size_t cursor = 0;
    // Guarded by the transition's lock.
    bool pointsChanged = true;
    bool crossfadesReset = false;
};
