#include "audioengine/resampling/LowSpeedHighPass.h"

#include <cmath>
#include <numbers>

namespace vexolin::audioengine
{
namespace
{
// Keeps the recursion out of the denormal range on silence.
constexpr float antiDenormal = 1e-20f;
} // namespace

LowSpeedHighPass::Coefficients LowSpeedHighPass::coefficients()
{
    const double w0 = 2.0 * std::numbers::pi * 20.0 / 44100.0;
    const double alpha = std::sin(w0) * 0.7142857142857143;
    const double a0 = 1.0 + alpha;
    const double cosW0 = std::cos(w0);
    return {static_cast<float>((1.0 + cosW0) / 2.0 / a0), static_cast<float>(-(1.0 + cosW0) / a0),
            static_cast<float>(2.0 * cosW0 / a0), static_cast<float>(-(1.0 - alpha) / a0)};
}

void LowSpeedHighPass::clear()
{
    state = {};
}

// The coefficients and the history live in locals for the block: in memory, they might share it
// with the samples, and every sample's recursion would go through memory.
void LowSpeedHighPass::process(float* samples, int count, int channel, float dryWeight)
{
    static const Coefficients shared = coefficients();
    const Coefficients k = shared;
    auto& s = state[static_cast<std::size_t>(channel)];
    float x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;
    const float wetWeight = 1.0f - dryWeight;
    for (int i = 0; i < count; ++i)
    {
        const float x = samples[i];
        const float y = antiDenormal + k.b0 * (x + x2) + k.b1 * x1 + k.c1 * y1 + k.c2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        samples[i] = dryWeight == 0.0f ? y : dryWeight * x + wetWeight * y;
    }
    s.x1 = x1;
    s.x2 = x2;
    s.y1 = y1;
    s.y2 = y2;
}
} // namespace vexolin::audioengine
