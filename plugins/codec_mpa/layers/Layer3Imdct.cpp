#include "plugins/codec_mpa/layers/Layer3Imdct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vosk
{
namespace
{
// The IMDCT of N outputs is a DCT-IV of N/2 points, unfolded by the DCT-IV's odd symmetries. The
// kernel is stored by input line, each row padded to whole vectors, so that every input line adds one
// scaled row to all outputs at once.
template <int half> struct DctIV
{
    static constexpr int row = (half + 7) / 8 * 8;
    alignas(32) std::array<float, half * row> kernel{};

    DctIV()
    {
        for (int k = 0; k < half; ++k)
            for (int m = 0; m < half; ++m)
                kernel[k * row + m] =
                    static_cast<float>(std::cos(std::numbers::pi / (4 * half) * (2 * m + 1) * (2 * k + 1)));
    }

    void apply(const float* in, int stride, float* out) const
    {
        alignas(32) float sum[row] = {};
        for (int k = 0; k < half; ++k)
        {
            const float x = in[k * stride];
            const float* r = kernel.data() + k * row;
            for (int m = 0; m < row; ++m)
                sum[m] += r[m] * x;
        }
        std::copy(sum, sum + half, out);
    }
};

const DctIV<18> dct18;
const DctIV<6> dct6;

// x[i] = y[i + N/4] of the periodically extended DCT-IV: y[N - 1 - m] = -y[m], y[m + N] = -y[m].
template <int half> inline float unfold(const float* y, int i)
{
    const int m = i + half / 2;
    if (m < half)
        return y[m];
    if (m < 2 * half)
        return -y[2 * half - 1 - m];
    return -y[m - 2 * half];
}
} // namespace

void imdct36(const float* lines, const float* window, float* out)
{
    float y[18];
    dct18.apply(lines, 1, y);
    for (int i = 0; i < 36; ++i)
        out[i] = unfold<18>(y, i) * window[i];
}

void imdct12x3(const float* lines, const float* window, float* out)
{
    for (int i = 0; i < 36; ++i)
        out[i] = 0.0f;
    for (int w = 0; w < 3; ++w)
    {
        float y[6];
        dct6.apply(lines + w, 3, y);
        for (int i = 0; i < 12; ++i)
            out[6 + 6 * w + i] += unfold<6>(y, i) * window[i];
    }
}
} // namespace vosk
