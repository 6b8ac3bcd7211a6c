#pragma once

#include <vector>

namespace zplOnsetTracking
{
// Smooths the onset detector's spectral rise: y[t] = sum over k of c[k] * x[t - k], with the
// coefficients c[k] = sin^2(pi (k + 1) / (taps + 1)) (not normalised). Starts from silence.
class CFIRFilter
{
public:
    explicit CFIRFilter(int taps);

    float process(float x);

private:
    std::vector<float> coefficients;
    std::vector<float> history; // history[0] is the newest input
};
} // namespace zplOnsetTracking
