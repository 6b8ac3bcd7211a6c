#pragma once

#include <memory>

// The kit's real-valued transforms of one power-of-two size. Scaling: magnitudes are those of the
// unnormalised forward transform; the autocorrelation is exact (the inverse transform's factor of
// size is divided out), so it equals the direct sum. Each instance has its own work arrays: one
// instance per thread.
class CzplfFFT_If
{
public:
    virtual ~CzplfFFT_If() = default;

    // A transform of size points (a power of two, at least 4).
    static std::unique_ptr<CzplfFFT_If> create(int size);

    virtual int getSize() const = 0;
    // magnitudes[k] = |X[k]| for k = 0 .. size/2 - 1, X the forward transform of size samples.
    virtual void magnitudes(const float* samples, float* magnitudes) = 0;
    // circular[k] = sum over n of samples[n] * samples[(n + k) mod size], for k = 0 .. size - 1,
    // through the inverse transform of the power spectrum.
    virtual void autocorrelation(const float* samples, float* circular) = 0;
};
