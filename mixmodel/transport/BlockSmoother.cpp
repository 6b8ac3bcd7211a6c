/*
 * Computes low-pass coefficients and runs a value through two identical sections in series. design
 * must come before step: until then all coefficients are zero and only the tiny offset comes out.
 */
#include "mixmodel/transport/BlockSmoother.h"

#include <cmath>
#include <numbers>

void BlockSmoother::design(double cutoff, double quality, double sampleRate, int blockSize)
{
    // One step spans a whole block: 5 Hz with 512-sample blocks at 44100 Hz gives about 0.365
    // radians.
    const double omega = 2.0 * std::numbers::pi * cutoff * blockSize / sampleRate;
    const double alpha = std::sin(omega) / (2.0 * quality);
    const double cosine = std::cos(omega);
    const double norm = 1.0 + alpha;
    b0 = b2 = (1.0 - cosine) / 2.0 / norm;
    b1 = (1.0 - cosine) / norm;
    a1 = -2.0 * cosine / norm;
    a2 = (1.0 - alpha) / norm;
}

double BlockSmoother::step(double x)
{
    return stepSection(second, stepSection(first, x));
}

double BlockSmoother::stepSection(Section& s, double x) const
{
    const double y = s.offset + b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2;
    s.offset = -s.offset;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}
