#include "plugins/codec_mpa/layers/VoskSynthDCT.h"

#include "plugins/codec_mpa/layers/SynthesisWindow.h"

#include <array>
#include <cmath>
#include <numbers>

namespace vosk
{
namespace
{
// 1 / (2 cos((2k + 1) pi / (2N))): the odd half of an N-point DCT-II, halved to an N/2-point one.
template <int N> std::array<float, N / 2> oddFactors()
{
    std::array<float, N / 2> factors{};
    for (int k = 0; k < N / 2; ++k)
        factors[k] = static_cast<float>(1.0 / (2.0 * std::cos((2 * k + 1) * std::numbers::pi / (2 * N))));
    return factors;
}

const std::array<float, 16> factors32 = oddFactors<32>();
const std::array<float, 8> factors16 = oddFactors<16>();
const std::array<float, 4> factors8 = oddFactors<8>();
const std::array<float, 2> factors4 = oddFactors<4>();
const float cos0 = 1.0f;
const float cosQuarterPi = static_cast<float>(std::cos(std::numbers::pi / 4));
const float cosThreeQuarterPi = static_cast<float>(std::cos(3 * std::numbers::pi / 4));

template <int N> const float* factorsFor()
{
    if constexpr (N == 32)
        return factors32.data();
    else if constexpr (N == 16)
        return factors16.data();
    else if constexpr (N == 8)
        return factors8.data();
    else
        return factors4.data();
}

// Unnormalised DCT-II, X[m] = sum x[k] cos(pi m (2k + 1) / 2N), by recursive halving: the even outputs
// are the DCT of the folded sums, the odd ones neighbouring pairs of the DCT of the scaled differences.
template <int N> inline void dct(const float* in, float* out)
{
    if constexpr (N == 2)
    {
        out[0] = in[0] * cos0 + in[1] * cos0;
        out[1] = in[0] * cosQuarterPi + in[1] * cosThreeQuarterPi;
    }
    else
    {
        constexpr int half = N / 2;
        const float* factors = factorsFor<N>();
        float sums[half], differences[half], even[half], odd[half + 1];
        for (int k = 0; k < half; ++k)
        {
            sums[k] = in[k] + in[N - 1 - k];
            differences[k] = (in[k] - in[N - 1 - k]) * factors[k];
        }
        dct<half>(sums, even);
        dct<half>(differences, odd);
        // Sums of neighbours, then one interleaving pass: two simple loops that vectorise.
        odd[half] = 0.0f;
        float combined[half];
        for (int m = 0; m < half; ++m)
            combined[m] = odd[m] + odd[m + 1];
        for (int m = 0; m < half; ++m)
        {
            out[2 * m] = even[m];
            out[2 * m + 1] = combined[m];
        }
    }
}

// Offset in V of the 32 values that the i-th of the 16 window sections multiplies.
constexpr int sectionOffset(int i)
{
    return (i / 2) * 128 + (i % 2) * 96;
}

// The processor-specific clones are picked by a resolver that the loader runs before the thread
// sanitizer's run-time is up, so the instrumented build keeps the one default version.
#if defined(__SANITIZE_THREAD__)
#define VANTRELLE_SIMD_CLONES
#else
#define VANTRELLE_SIMD_CLONES __attribute__((flatten, target_clones("arch=x86-64-v3", "avx", "default")))
#endif

// One slot of one channel: the DCT of the 32 subband samples, expanded into the standard's V[0..63]
// at the write position, then output sample j as the sum over the 16 window sections of window
// times V, eight samples at a time in four accumulators (native vectors where the processor has AVX).
// The vector type asks for no alignment, so the ring needs none from whoever allocates the filterbank.
VANTRELLE_SIMD_CLONES void synthesizeSlot(float* ring, int writePosition, const float* samples, float* out,
                                          int outputStride)
{
    float x[32];
    dct<32>(samples, x);

    // V from the DCT outputs, by the symmetries of the standard's cosine matrix.
    float* v = ring + writePosition;
    for (int i = 0; i < 16; ++i)
    {
        v[i] = x[16 + i];
        v[48 + i] = -x[i];
    }
    v[16] = 0.0f;
    for (int i = 17; i < 48; ++i)
        v[i] = -x[48 - i];

    using Vector = float __attribute__((vector_size(32), aligned(4)));
    Vector sum0 = {}, sum1 = {}, sum2 = {}, sum3 = {};
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
    {
        const auto* section = reinterpret_cast<const Vector*>(ring + ((writePosition + sectionOffset(i)) & 1023));
        const auto* window = reinterpret_cast<const Vector*>(synthesisWindow.data() + 32 * i);
        sum0 += window[0] * section[0];
        sum1 += window[1] * section[1];
        sum2 += window[2] * section[2];
        sum3 += window[3] * section[3];
    }
    alignas(32) Vector sums[4] = {sum0, sum1, sum2, sum3};
    const float* result = reinterpret_cast<const float*>(sums);
#pragma GCC unroll 32
    for (int j = 0; j < 32; ++j)
        out[j * outputStride] = result[j];
}
} // namespace

VoskSynthDCT::VoskSynthDCT()
{
    reset();
}

void VoskSynthDCT::reset()
{
    for (Channel& c : channels)
    {
        std::fill(std::begin(c.ring), std::end(c.ring), 0.0f);
        c.writePosition = 0;
    }
}

void VoskSynthDCT::synthesize(int channel, const float* subbandSamples, int inputStride, int count, float* out,
                              int outputStride)
{
    Channel& c = channels[channel & 1];
    c.writePosition = (c.writePosition - 64) & 1023;

    // A whole contiguous slot is taken where it lies; anything else is gathered and filled up with zeros.
    const float* samples = subbandSamples;
    float gathered[32];
    if (inputStride != 1 || count < 32)
    {
        const int given = count < 32 ? (count > 0 ? count : 0) : 32;
        for (int k = 0; k < given; ++k)
            gathered[k] = subbandSamples[k * inputStride];
        for (int k = given; k < 32; ++k)
            gathered[k] = 0.0f;
        samples = gathered;
    }
    synthesizeSlot(c.ring, c.writePosition, samples, out, outputStride);
}
} // namespace vosk
