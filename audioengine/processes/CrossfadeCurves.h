#pragma once

namespace vexolin::audioengine
{
// The steepest gain change per sample of a crossfade lane: a full-scale change takes at least a
// quarter of a second at the initial engine rate (1/11025). Fixed at program start.
extern const float maxGainStep;

// Gain of crossfade curve `type` at `level` (0 ... 100); a fade-out lane runs the curve on
// 100 - level. Types: 0 constant power, 1 linear over the lower half, 2 linear, 3 linear over the
// lowest quarter. An unknown type keeps `currentGain`.
float crossfadeCurveGain(int type, float level, bool fadeOut, float currentGain);

// The per-sample step from `gain` towards `target` over n samples, limited to maxGainStep.
float slopeLimitedStep(float gain, float target, int n);
} // namespace vexolin::audioengine
