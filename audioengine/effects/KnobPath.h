#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/buffers/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace vexolin::audioengine
{
// One signal path of a knob effect (a filter side, the peaking band, the crush's added band). The
// path runs while its knob is off the neutral side; once the knob has been neutral for 16 blocks
// in a row (time for the smoothing to glide back) it fades out over one block and rests. Turning
// the knob away from neutral fades it in over one block.
class KnobPath
{
public:
    // `run(left, right, n)` processes a block in place. `work` is a stereo buffer of at least n.
    template <class Run>
    void process(AudioProcessBuffer& out, AudioProcessBuffer& work, bool knobNeutral, Run&& run)
    {
        const int n = out.validLength;
        quietCount = knobNeutral ? std::min(quietCount + 1, fullyQuiet) : 0;
        if (quietCount >= fullyQuiet)
        {
            if (engaged)
                crossfade(out, work, n, run, 0.0f, 1.0f);
            engaged = false;
            return;
        }
        if (engaged)
            run(out.channels[0], out.channels[1], n);
        else
            crossfade(out, work, n, run, 1.0f, 0.0f);
        engaged = true;
    }

    bool isEngaged() const { return engaged; }

private:
    static constexpr int fullyQuiet = 16;

    // Runs the path on a copy and blends dry (dryStart to 1 - dryStart) with processed.
    template <class Run>
    static void crossfade(AudioProcessBuffer& out, AudioProcessBuffer& work, int n, Run& run, float dryStart,
                          float dryEnd)
    {
        for (int c = 0; c < 2; ++c)
            vectorCopy(out.channels[c], work.channels[c], n);
        work.silent = false;
        run(work.channels[0], work.channels[1], n);
        out.applyGainRamp(0, n, dryStart, dryEnd);
        out.addFromWithRamp(work, 0, 0, n, dryEnd, dryStart);
    }

    int quietCount = fullyQuiet;
    bool engaged = false;
};

// Works through n samples while a knob glides from `start` to `target` within the block: in
// 16-sample chunks (the last takes the rest), moving the setting one step after each chunk, or in
// one chunk when the knob stands still. `runChunk(offset, length)` processes; `retune(value)` sets
// the coefficients for the new knob value.
template <class RunChunk, class Retune>
void runSmoothed(float start, float target, int n, RunChunk&& runChunk, Retune&& retune)
{
    constexpr int chunk = 16;
    const float step = (target - start) / static_cast<float>(std::max(1, n / chunk));
    if (step == 0.0f)
    {
        runChunk(0, n);
        return;
    }
    float value = start;
    for (int offset = 0; offset < n; offset += chunk)
    {
        runChunk(offset, std::min(chunk, n - offset));
        value += step;
        retune(value);
    }
}
} // namespace vexolin::audioengine
