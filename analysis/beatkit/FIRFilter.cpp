/*
 * Weights the latest inputs with a bell-shaped window and sums them, one output per input. The
 * window is fixed at construction, and the history carries over from call to call.
 */
#include "analysis/beatkit/FIRFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zplOnsetTracking
{
CFIRFilter::CFIRFilter(int taps) : history(static_cast<std::size_t>(taps), 0.0f)
{
    for (int k = 0; k < taps; ++k)
    {
        // With 3 taps the coefficients are 0.5, 1 and 0.5: the k + 1 and taps + 1 keep the zeros
        // of the sine outside the window.
        const double s = std::sin(std::numbers::pi * (k + 1) / (taps + 1));
        coefficients.push_back(static_cast<float>(s * s));
    }
}

float CFIRFilter::process(float x)
{
    // The ranges overlap and move towards the end, so the copy has to run from the back. At least
    // one tap is required.
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history.front() = x;
    float sum = 0.0f;
    for (std::size_t k = 0; k < history.size(); ++k)
        sum += coefficients[k] * history[k];
    return sum;
}
} // namespace zplOnsetTracking
