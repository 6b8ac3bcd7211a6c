#pragma once

#include "analysis/beatkit/CzplfFFT_If.h"

#include <memory>
#include <vector>

// Autocorrelation of sequences up to a fixed length, through a transform of twice the next power
// of two, so that the circular result holds the plain (linear) autocorrelation.
class CAKF
{
public:
    explicit CAKF(int maximumLength);

    // output[k] = sum over n of input[n] * input[n + k], k = 0 .. length - 1, for
    // length <= maximumLength (unnormalised).
    void autocorrelate(const float* input, float* output, int length);

private:
    std::unique_ptr<CzplfFFT_If> fft;
    std::vector<float> padded;
    std::vector<float> circular;
};
