#include "plugins/codec_mpa/layers/VoskSynthDCT.h"

#include "plugins/codec_mpa/layers/SimdClones.h"
#include "plugins/codec_mpa/layers/SynthesisWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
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

// Eight values: one per lane of a batch, or eight output samples. The type asks for no alignment, so
// neither the ring nor the caller's output need any.
using Vector = float __attribute__((vector_size(32), aligned(4)));
using Indices = int __attribute__((vector_size(32)));

// Unnormalised DCT-II, X[m] = sum x[k] cos(pi m (2k + 1) / 2N), of every lane at once, by recursive
// halving: the even outputs are the DCT of the folded sums, the odd ones neighbouring pairs of the DCT
// of the scaled differences.
template <int N> inline void dct(const Vector* in, Vector* out)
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
        Vector sums[half], differences[half], even[half], odd[half];
        for (int k = 0; k < half; ++k)
        {
            sums[k] = in[k] + in[N - 1 - k];
            differences[k] = (in[k] - in[N - 1 - k]) * factors[k];
        }
        dct<half>(sums, even);
        dct<half>(differences, odd);
        for (int m = 0; m < half - 1; ++m)
        {
            out[2 * m] = even[m];
            out[2 * m + 1] = odd[m] + odd[m + 1];
        }
        out[N - 2] = even[half - 1];
        out[N - 1] = odd[half - 1];
    }
}

// Offset in V of the 32 values that the i-th of the 16 window sections multiplies.
constexpr int sectionOffset(int i)
{
    return (i / 2) * 128 + (i % 2) * 96;
}

// Turns an 8 by 8 block, eight rows of eight lanes, into each lane's eight values: three rounds of
// shuffles that pair neighbours, then pairs, then halves.
inline void transposeBlock(const Vector* rows, Vector (&byLane)[8][4], int block)
{
    Vector pairs[8], quads[8];
    for (int i = 0; i < 8; i += 2)
    {
        pairs[i] = __builtin_shuffle(rows[i], rows[i + 1], (Indices){0, 8, 1, 9, 4, 12, 5, 13});
        pairs[i + 1] = __builtin_shuffle(rows[i], rows[i + 1], (Indices){2, 10, 3, 11, 6, 14, 7, 15});
    }
    for (int i = 0; i < 8; i += 4)
        for (int j = 0; j < 2; ++j)
        {
            quads[i + 2 * j] = __builtin_shuffle(pairs[i + j], pairs[i + j + 2], (Indices){0, 1, 8, 9, 4, 5, 12, 13});
            quads[i + 2 * j + 1] =
                __builtin_shuffle(pairs[i + j], pairs[i + j + 2], (Indices){2, 3, 10, 11, 6, 7, 14, 15});
        }
    for (int i = 0; i < 4; ++i)
    {
        byLane[i][block] = __builtin_shuffle(quads[i], quads[i + 4], (Indices){0, 1, 2, 3, 8, 9, 10, 11});
        byLane[i + 4][block] = __builtin_shuffle(quads[i], quads[i + 4], (Indices){4, 5, 6, 7, 12, 13, 14, 15});
    }
}

// Writes one slot's V[0..63] at v from its DCT outputs x[0..31], by the symmetries of the standard's
// cosine matrix: V[0..15] = x[16..31], V[16] = 0, V[17..47] = -x[31..1], V[48..63] = -x[0..15]. Whole
// vectors are stored, so that the window's loads of them are forwarded from the stores.
inline void expand(const Vector (&x)[4], float* v)
{
    const Vector zero = {};
    // The first's lowest value, then the second's top seven in reverse.
    const Indices firstThenReversed = {0, 15, 14, 13, 12, 11, 10, 9};
    auto* out = reinterpret_cast<Vector*>(v);
    out[0] = x[2];
    out[1] = x[3];
    out[2] = __builtin_shuffle(-x[3], zero, (Indices){8, 7, 6, 5, 4, 3, 2, 1});
    out[3] = -__builtin_shuffle(x[3], x[2], firstThenReversed);
    out[4] = -__builtin_shuffle(x[2], x[1], firstThenReversed);
    out[5] = -__builtin_shuffle(x[1], x[0], firstThenReversed);
    out[6] = -x[0];
    out[7] = -x[1];
}

// Output sample j of the newest slot is the sum over the 16 window sections of window times V; the
// 32 samples as four vectors of eight. Even and odd sections sum apart, so that eight chains of
// multiply-adds run side by side.
inline void window(const float* ring, int writePosition, Vector (&sums)[4])
{
    Vector partial[2][4] = {};
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
    {
        const auto* section = reinterpret_cast<const Vector*>(ring + ((writePosition + sectionOffset(i)) & 1023));
        const auto* coefficients = reinterpret_cast<const Vector*>(synthesisWindow.data() + 32 * i);
        for (int j = 0; j < 4; ++j)
            partial[i % 2][j] += coefficients[j] * section[j];
    }
    for (int j = 0; j < 4; ++j)
        sums[j] = partial[0][j] + partial[1][j];
}

// A batch: the DCT of all eight lanes at once, then per slot and channel in turn the V expansion at
// the channel's next write position and the window; a stereo slot's two channels are interleaved
// from their sums eight samples at a time.
VANTRELLE_SIMD_CLONES("arch=x86-64-v3", "avx", "default")
void synthesizeBatch(const SubbandLanes& lanes, int slots, int channels, float (&rings)[2][1024],
                     int (&writePositions)[2], float* out)
{
    Vector transformed[32];
    dct<32>(reinterpret_cast<const Vector*>(lanes.rows), transformed);
    Vector byLane[8][4];
    for (int block = 0; block < 4; ++block)
        transposeBlock(transformed + 8 * block, byLane, block);

    for (int slot = 0; slot < slots; ++slot)
    {
        Vector sums[2][4];
        for (int ch = 0; ch < channels; ++ch)
        {
            const int position = writePositions[ch] = (writePositions[ch] - 64) & 1023;
            expand(byLane[slot * channels + ch], rings[ch] + position);
            window(rings[ch], position, sums[ch]);
        }
        auto* target = reinterpret_cast<Vector*>(out + slot * 32 * channels);
        if (channels == 1)
        {
            for (int i = 0; i < 4; ++i)
                target[i] = sums[0][i];
            continue;
        }
        for (int i = 0; i < 4; ++i)
        {
            target[2 * i] = __builtin_shuffle(sums[0][i], sums[1][i], (Indices){0, 8, 1, 9, 2, 10, 3, 11});
            target[2 * i + 1] = __builtin_shuffle(sums[0][i], sums[1][i], (Indices){4, 12, 5, 13, 6, 14, 7, 15});
        }
    }
}
} // namespace

VoskSynthDCT::VoskSynthDCT()
{
    reset();
}

void VoskSynthDCT::reset()
{
    for (auto& ring : rings)
        std::fill(std::begin(ring), std::end(ring), 0.0f);
    writePositions[0] = writePositions[1] = 0;
}

void VoskSynthDCT::synthesize(const SubbandLanes& lanes, int slots, int channels, float* out)
{
    synthesizeBatch(lanes, slots, channels, rings, writePositions, out);
}
} // namespace vosk
