/*
 * Copies the input into a zero-padded buffer, transforms it and returns the first length values,
 * reusing both buffers between calls.
 */
#include "analysis/beatkit/CAKF.h"

#include <algorithm>
#include <bit>

namespace
{
int transformSizeFor(int maximumLength)
{
    // A maximum of 1000 gives 2048; the zeros in the upper half keep wrapped-round products out of
    // the result.
    return 2 * static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(maximumLength, 2))));
}
} // namespace

CAKF::CAKF(int maximumLength)
    : fft(CzplfFFT_If::create(transformSizeFor(maximumLength))), padded(static_cast<std::size_t>(fft->getSize())),
      circular(padded.size())
{
}

void CAKF::autocorrelate(const float* input, float* output, int length)
{
    std::fill(std::copy_n(input, length, padded.begin()), padded.end(), 0.0f);
    fft->autocorrelation(padded.data(), circular.data());
    std::copy_n(circular.begin(), length, output);
}
