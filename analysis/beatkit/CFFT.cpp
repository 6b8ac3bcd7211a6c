/*
 * Runs real FFTs through FFTW and derives magnitudes and circular autocorrelations from them.
 * SharedPlans holds one forward and one inverse plan per size for the whole process, while each
 * CFFT owns the two arrays the plans are run on. Both public transforms start with forward(),
 * which overwrites those arrays, so one instance must not be used by two threads at once.
 */
#include "analysis/beatkit/CFFT.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <new>

struct FftwPlanPair
{
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

namespace
{
template <typename T>
T* allocateAligned(int count)
{
    void* block = fftwf_malloc(sizeof(T) * static_cast<std::size_t>(count));
    if (block == nullptr)
        throw std::bad_alloc();
    return static_cast<T*>(block);
}

// FFTW's planner is not thread-safe: every plan is made under one lock, once per size, and lives
// until the process ends. Executing a plan on other arrays of the same alignment is thread-safe.
class SharedPlans
{
public:
    static const FftwPlanPair& forSize(int size)
    {
        static SharedPlans table;
        const std::scoped_lock lock(table.mutex);
        // References into a std::map survive later insertions, so callers can keep this one after
        // the lock is released. If makePlans throws, the entry stays null and the next call for
        // that size tries again.
        FftwPlanPair& pair = table.plans[size];
        if (pair.forward == nullptr)
            pair = makePlans(size);
        return pair;
    }

    ~SharedPlans()
    {
        for (auto& [size, pair] : plans)
        {
            fftwf_destroy_plan(pair.forward);
            fftwf_destroy_plan(pair.inverse);
        }
    }

private:
    // FFTW_ESTIMATE picks the algorithm without timing runs, so every process computes the same
    // values for the same input.
    static FftwPlanPair makePlans(int size)
    {
        float* real = allocateAligned<float>(size);
        auto* complex = allocateAligned<fftwf_complex>(size / 2 + 1);
        FftwPlanPair pair;
        pair.forward = fftwf_plan_dft_r2c_1d(size, real, complex, FFTW_ESTIMATE);
        pair.inverse = fftwf_plan_dft_c2r_1d(size, complex, real, FFTW_ESTIMATE);
        fftwf_free(complex);
        fftwf_free(real);
        if (pair.forward == nullptr || pair.inverse == nullptr)
            throw std::bad_alloc();
        return pair;
    }

    std::mutex mutex;
    std::map<int, FftwPlanPair> plans;
};
} // namespace

std::unique_ptr<CzplfFFT_If> CzplfFFT_If::create(int size)
{
    return std::make_unique<CFFT>(size);
}

void CFFT::AlignedFree::operator()(void* block) const
{
    fftwf_free(block);
}

CFFT::CFFT(int size_)
    : size(size_), plans(SharedPlans::forSize(size_)), real(allocateAligned<float>(size_)),
      spectrum(allocateAligned<std::complex<float>>(size_ / 2 + 1))
{
}

void CFFT::forward(const float* samples)
{
    // The plan expects the alignment fftwf_malloc gave its planning arrays, which the caller's
    // array may lack, so the samples are copied first.
    std::copy_n(samples, size, real.get());
    fftwf_execute_dft_r2c(plans.forward, real.get(), reinterpret_cast<fftwf_complex*>(spectrum.get()));
}

void CFFT::magnitudes(const float* samples, float* magnitudes)
{
    forward(samples);
    for (int k = 0; k < size / 2; ++k)
        magnitudes[k] = std::sqrt(std::norm(spectrum[k]));
}

// The inverse transform of the power spectrum is the autocorrelation; FFTW does not normalise,
// hence the factor 1 / size. Lags wrap round: samples 1, 1, 0, 0 give 2, 1, 0, 1, so a caller that
// wants linear lags must pad with zeros.
void CFFT::autocorrelation(const float* samples, float* circular)
{
    forward(samples);
    const float scale = 1.0f / static_cast<float>(size);
    for (int k = 0; k <= size / 2; ++k)
        spectrum[k] = std::norm(spectrum[k]) * scale;
    fftwf_execute_dft_c2r(plans.inverse, reinterpret_cast<fftwf_complex*>(spectrum.get()), real.get());
    std::copy_n(real.get(), size, circular);
}
