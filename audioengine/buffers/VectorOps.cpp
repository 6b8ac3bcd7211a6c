/*
 * Implements the sample loops that the blocks and effects mix with. The routines keep no state:
 * what must carry on between blocks, such as a ramp's gain, is returned to the caller. A count of
 * zero or less touches no samples.
 */
#include "audioengine/buffers/VectorOps.h"

#include <cmath>
#include <cstring>

namespace vexolin::audioengine
{
void vectorClear(float* dst, int n)
{
    // A negative count converted to size_t would become an enormous length.
    if (n > 0)
        std::memset(dst, 0, sizeof(float) * static_cast<std::size_t>(n));
}

void vectorCopy(const float* src, float* dst, int n)
{
    if (n > 0)
        std::memmove(dst, src, sizeof(float) * static_cast<std::size_t>(n));
}

void vectorAdd(const float* src, float* dst, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] += src[i];
}

void vectorScale(float gain, const float* src, float* dst, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = gain * src[i];
}

void vectorMultiply(const float* a, const float* b, float* dst, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = a[i] * b[i];
}

void vectorAddScaled(float gain, const float* src, float* dst, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] += gain * src[i];
}

float stereoRamp(const float* srcL, const float* srcR, float* dstL, float* dstR, int n, float g0,
                 float step)
{
    for (int i = 0; i < n; ++i)
    {
        // Computed from the index rather than accumulated, so rounding errors do not build up
        // along the block.
        const float g = g0 + static_cast<float>(i) * step;
        dstL[i] = g * srcL[i];
        dstR[i] = g * srcR[i];
    }
    // One step past the last sample's gain: from 0 with step 0.25 over 4 samples, the last gets
    // 0.75 and 1 is returned.
    return g0 + static_cast<float>(n) * step;
}

float stereoRampAdd(const float* srcL, const float* srcR, float* dstL, float* dstR, int n, float g0,
                    float step)
{
    for (int i = 0; i < n; ++i)
    {
        const float g = g0 + static_cast<float>(i) * step;
        dstL[i] += g * srcL[i];
        dstR[i] += g * srcR[i];
    }
    return g0 + static_cast<float>(n) * step;
}

// A plain sum, not divided by n, so it grows with the block length.
float sumAbsDiff(const float* a, const float* b, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += std::fabs(a[i] - b[i]);
    return sum;
}
} // namespace vexolin::audioengine
