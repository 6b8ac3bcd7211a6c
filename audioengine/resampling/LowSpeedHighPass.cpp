#include "audioengine/resampling/LowSpeedHighPass.h"

#include <cmath>
#include <numbers>

namespace vexolin::audioengine
{
namespace
{
// Keeps the recursion out of the denormal range on silence.
constexpr float antiDenormal = 1e-20f;

// The history of one channel in registers, and one step of its recursion.
struct Recursion
{
    float x1, x2, y1, y2;

    float step(const LowSpeedHighPass::Coefficients& k, float x)
    {
        const float y = antiDenormal + k.b0 * (x + x2) + k.b1 * x1 + k.c1 * y1 + k.c2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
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
// with the samples, and every sample's recursion would go through memory. Each channel's recursion
// waits on its last output; stepping the two side by side lets one run while the other waits.
void LowSpeedHighPass::process(float* left, float* right, int count, float dryWeight)
{
    static const Coefficients shared = coefficients();
    const Coefficients k = shared;
    Recursion l{state[0].x1, state[0].x2, state[0].y1, state[0].y2};
    Recursion r{state[1].x1, state[1].x2, state[1].y1, state[1].y2};
    const float wetWeight = 1.0f - dryWeight;
    const auto mixed = [&](float x, float y) { return dryWeight == 0.0f ? y : dryWeight * x + wetWeight * y; };
    for (int i = 0; i < count; ++i)
    {
        const float xl = left[i], xr = right[i];
        const float yl = l.step(k, xl), yr = r.step(k, xr);
        left[i] = mixed(xl, yl);
        right[i] = mixed(xr, yr);
    }
    state[0] = {l.x1, l.x2, l.y1, l.y2};
    state[1] = {r.x1, r.x2, r.y1, r.y2};
}
} // namespace vexolin::audioengine
