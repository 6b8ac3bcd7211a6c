#pragma once

#include "analysis/beatkit/CzplfFFT_If.h"

#include <complex>
#include <memory>

struct FftwPlanPair;

// The transforms on FFTW (single precision). The plans of a size are made once per process and
// shared; each instance executes them on its own aligned arrays.
class CFFT : public CzplfFFT_If
{
public:
    explicit CFFT(int size);

    int getSize() const override { return size; }
    void magnitudes(const float* samples, float* magnitudes) override;
    void autocorrelation(const float* samples, float* circular) override;

private:
    struct AlignedFree
    {
        void operator()(void* block) const;
    };

    void forward(const float* samples);

    int size;
    const FftwPlanPair& plans;
    std::unique_ptr<float[], AlignedFree> real;
    std::unique_ptr<std::complex<float>[], AlignedFree> spectrum;
};
