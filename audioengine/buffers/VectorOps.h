#pragma once

// Plain loops over float arrays shared by the sample blocks and the processes. Counts are sample
// counts; nothing here allocates, so every routine may run on the audio thread.
namespace vexolin::audioengine
{
void vectorClear(float* dst, int n);
// Overlapping ranges are allowed.
void vectorCopy(const float* src, float* dst, int n);
void vectorAdd(const float* src, float* dst, int n);
void vectorScale(float gain, const float* src, float* dst, int n);
void vectorMultiply(const float* a, const float* b, float* dst, int n);
void vectorAddScaled(float gain, const float* src, float* dst, int n);

// dst[i] = (g0 + i * step) * src[i] on both channels in one pass; returns g0 + n * step, the gain
// the next block starts from.
float stereoRamp(const float* srcL, const float* srcR, float* dstL, float* dstR, int n, float g0,
                 float step);
// As stereoRamp, but adds into dst.
float stereoRampAdd(const float* srcL, const float* srcR, float* dstL, float* dstR, int n, float g0,
                    float step);

float sumAbsDiff(const float* a, const float* b, int n);
} // namespace vexolin::audioengine
