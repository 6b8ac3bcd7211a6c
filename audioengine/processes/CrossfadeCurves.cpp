/*
 * Maps a fade level to a gain and limits how fast a gain may move. The functions keep no state.
 */
#include "audioengine/processes/CrossfadeCurves.h"

#include "audioengine/graph/EngineGlobals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexolin::audioengine
{
const float maxGainStep = static_cast<float>(1.0 / (initialEngineSampleRate * 0.25));

float crossfadeCurveGain(int type, float level, bool fadeOut, float currentGain)
{
    const float a = fadeOut ? 100.0f - level : level;
    switch (type)
    {
    case 0:
    {
        // Uses level, not a, because the cosine already mirrors the sine. At level 50 both give
        // 0.707, and their squares add up to 1.
        const double angle = level * std::numbers::pi / 200.0;
        return static_cast<float>(fadeOut ? std::cos(angle) : std::sin(angle));
    }
    case 1:
        // A fade-out at level 80 has a = 20 and gives 0.4.
        return a > 50.0f ? 1.0f : a * 0.02f;
    case 2:
        return a * 0.01f;
    case 3:
        return a > 25.0f ? 1.0f : a * 0.04f;
    default:
        return currentGain;
    }
}

float slopeLimitedStep(float gain, float target, int n)
{
    // n must be positive; the crossfade process returns on empty blocks before it gets here.
    return std::clamp((target - gain) / static_cast<float>(n), -maxGainStep, maxGainStep);
}
} // namespace vexolin::audioengine
