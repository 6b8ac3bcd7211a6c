#include "plugins/codec_mpa/layers/Layer3Imdct.h"

#include "plugins/codec_mpa/layers/SimdClones.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vosk
{
namespace
{
using Vector = float __attribute__((vector_size(32)));

// The IMDCT of N outputs is a DCT-IV of N/2 points, unfolded by the DCT-IV's odd symmetries. The
// kernel is stored by input line, each row padded to whole vectors, so that every input line adds one
// scaled row to all outputs at once; the sums stay in registers throughout.
template <int half> struct DctIV
{
    static constexpr int vectors = (half + 7) / 8;
    std::array<Vector, half * vectors> kernel{};

    DctIV()
    {
        for (int k = 0; k < half; ++k)
            for (int m = 0; m < half; ++m)
                kernel[k * vectors + m / 8][m % 8] =
                    static_cast<float>(std::cos(std::numbers::pi / (4 * half) * (2 * m + 1) * (2 * k + 1)));
    }

    void apply(const float* in, int stride, float* out) const
    {
        Vector sum[vectors] = {};
#pragma GCC unroll 18
        for (int k = 0; k < half; ++k)
        {
            const float x = in[k * stride];
            for (int v = 0; v < vectors; ++v)
                sum[v] += kernel[k * vectors + v] * x;
        }
        std::memcpy(out, sum, sizeof(float) * half);
    }
};

const DctIV<18> dct18;
const DctIV<6> dct6;

// Windowed IMDCT outputs x[i] = y[i + N/4] of the periodically extended DCT-IV, y[N - 1 - m] = -y[m] and
// y[m + N] = -y[m], written as its three straight runs so that each one vectorises.
template <int half> inline void unfoldWindowed(const float* y, const float* window, float* out)
{
    constexpr int quarter = half / 2;
    for (int i = 0; i < half - quarter; ++i)
        out[i] = y[i + quarter] * window[i];
    for (int i = half - quarter; i < 2 * half - quarter; ++i)
        out[i] = -y[2 * half - 1 - quarter - i] * window[i];
    for (int i = 2 * half - quarter; i < 2 * half; ++i)
        out[i] = -y[i - (2 * half - quarter)] * window[i];
}

void imdct36(const float* lines, const float* window, float* out)
{
    float y[18];
    dct18.apply(lines, 1, y);
    unfoldWindowed<18>(y, window, out);
}

void imdct12x3(const float* lines, const float* window, float* out)
{
    for (int i = 0; i < 36; ++i)
        out[i] = 0.0f;
    for (int w = 0; w < 3; ++w)
    {
        float y[6], windowed[12];
        dct6.apply(lines + w, 3, y);
        unfoldWindowed<6>(y, window, windowed);
        for (int i = 0; i < 12; ++i)
            out[6 + 6 * w + i] += windowed[i];
    }
}
} // namespace

// AVX without fused multiply-adds: every version rounds as the default one does, so the output is the
// same on every processor.
VANTRELLE_SIMD_CLONES("avx", "default")
void imdctSubbands(const float* lines, int subbands, int firstShort, const ImdctWindows& windows, float* carried,
                   float* out)
{
    float block[36];
    for (int sb = 0; sb < subbands; ++sb)
    {
        if (sb < firstShort)
            imdct36(lines + 18 * sb, windows.longBlock, block);
        else
            imdct12x3(lines + 18 * sb, windows.shortBlock, block);
        for (int i = 0; i < 18; ++i)
        {
            out[18 * sb + i] = block[i] + carried[18 * sb + i];
            carried[18 * sb + i] = block[18 + i];
        }
    }
}
} // namespace vosk
