// The audio-thread side of a transition: one level per block from the render copy of the points.
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "mixmodel/transitions/TransitionRenderState.h"

#include <algorithm>

namespace
{
using vexolin::audioengine::CrossfadeAudioProcess;

// Writes the level unless the process already has it or is announcing a change of it.
void setLevel(CrossfadeAudioProcess& lane, double level)
{
    const double clamped = std::clamp(level, 0.0, 1.0);
    // The comparison is exact, so even a tiny change is written. A level skipped during a
    // notification is not kept; the next block inside the span computes its own.
    if (lane.level.getNormalisedValue() != clamped && !lane.level.isNotifying())
        lane.level.setNormalisedValue(clamped, false);
}
} // namespace

void TransitionAudioProcess::render(int, vexolin::audioengine::AudioProcessBuffer* in[2],
                                    vexolin::audioengine::AudioProcessBuffer* out[2],
                                    vexolin::audioengine::BlockContext* blockContext,
                                    vexolin::audioengine::EventBuffer* events)
{
    // prepare must have run first, as it creates the state dereferenced here.
    RenderState& state = *renderState;
    const double first = in[0]->position;
    const double last = first + (in[0]->validLength - 1) * in[0]->rate;
    const double start = getVisibleStart();
    const double end = getVisibleEnd();
    // The span is half-open: a block starting exactly at the visible end already counts as
    // outside.
    const auto inside = [&](double position) { return position >= start && position < end; };
    if (!inside(first) && !inside(last))
    {
        // Clearing the flag makes the next block that enters the span reset both crossfade
        // processes again.
        state.crossfadesReset = false;
        for (int lane = 0; lane < 2; ++lane)
            if (out[lane] != in[lane])
                out[lane]->copyFrom(*in[lane]);
        return;
    }
    takePointsIfChanged();
    // The whole block takes the level at its first sample. If the block starts before the span,
    // the offset is negative and levelAt returns the first point's level.
    const double level = levelAt(first - start);
    setLevel(state.firstLane, 1.0 - level);
    setLevel(state.secondLane, level);
    if (!state.crossfadesReset)
    {
        state.crossfadesReset = true;
        state.firstLane.reset();
        state.secondLane.reset();
    }
    state.firstLane.process(*in[0], *out[0], blockContext, events);
    state.secondLane.process(*in[1], *out[1], blockContext, events);
}

void TransitionAudioProcess::takePointsIfChanged()
{
    std::unique_lock guard(lock, std::try_to_lock);
    // The flag is read only once the lock is held. After a failed try it stays set, so a later
    // block picks up the edit.
    if (!guard.owns_lock() || !renderState->pointsChanged)
        return;
    renderState->renderPoints.assign(points.begin(), points.end());
    // The old index may lie beyond the end of the new copy.
    renderState->cursor = 0;
    renderState->pointsChanged = false;
}

// The fade-in level at t samples from the visible start; 0.5 without points.
double TransitionAudioProcess::levelAt(double t)
{
    RenderState& state = *renderState;
    const auto& copy = state.renderPoints;
    if (copy.empty())
        return 0.5;
    std::size_t& cursor = state.cursor;
    // The cursor survives between blocks, so normal playback moves it a step or two at most; this
    // loop serves jumps backwards.
    while (cursor > 0 && positionOf(copy[cursor].first) > t)
        --cursor;
    while (cursor + 1 < copy.size() && positionOf(copy[cursor + 1].first) <= t)
        ++cursor;
    // From the last point onwards its level holds.
    if (cursor + 1 == copy.size())
        return copy[cursor].second;
    const double from = positionOf(copy[cursor].first);
    const double to = positionOf(copy[cursor + 1].first);
    // Points at 0 and 1000 with levels 0 and 1 give 0.25 at t = 250. Two points at the same
    // position would divide by zero, so the later one is taken.
    const double share = to > from ? std::clamp((t - from) / (to - from), 0.0, 1.0) : 1.0;
    return copy[cursor].second + (copy[cursor + 1].second - copy[cursor].second) * share;
}
