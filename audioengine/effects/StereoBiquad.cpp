/*
 * Computes second-order filter coefficients and runs them over two channels. The set functions
 * store feedback terms with their sign already flipped, so processChannel adds all five products.
 * A StereoBiquad only points to its coefficients: several sections can share one set, which must
 * outlive them, and a retune reaches them all at their next processBlock. Each channel keeps its
 * own history across calls, so a block can be filtered in pieces.
 */
#include "audioengine/effects/StereoBiquad.h"

#include "audioengine/graph/EngineGlobals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vexolin::audioengine
{
namespace
{
struct Angle
{
    double cosine;
    double alpha;
};

Angle angleOf(double omegaFactor, double frequency, double quality)
{
    const double w = omegaFactor * frequency;
    return {std::cos(w), std::sin(w) / (2.0 * quality)};
}
} // namespace

// The sample rate is read once, here; later changes to it do not reach this object.
BiquadCoefficients::BiquadCoefficients() : omegaFactor(2.0 * std::numbers::pi / getEngineSampleRate())
{
}

void BiquadCoefficients::setLowPass(double frequency, double quality)
{
    const auto [c, alpha] = angleOf(omegaFactor, frequency, quality);
    const double norm = 1.0 + alpha;
    // The gain at 0 Hz is 1. With c = 0 and alpha = 1, for example, b0, b1 and b2 are 0.25, 0.5
    // and 0.25 and both feedback terms vanish.
    b0 = b2 = static_cast<float>((1.0 - c) / 2.0 / norm);
    b1 = static_cast<float>((1.0 - c) / norm);
    a1 = static_cast<float>(2.0 * c / norm);
    a2 = static_cast<float>(-(1.0 - alpha) / norm);
}

void BiquadCoefficients::setHighPass(double frequency, double quality)
{
    const auto [c, alpha] = angleOf(omegaFactor, frequency, quality);
    const double norm = 1.0 + alpha;
    // b0 + b1 + b2 is 0, so a constant input is removed.
    b0 = b2 = static_cast<float>((1.0 + c) / 2.0 / norm);
    b1 = static_cast<float>(-(1.0 + c) / norm);
    a1 = static_cast<float>(2.0 * c / norm);
    a2 = static_cast<float>(-(1.0 - alpha) / norm);
}

void BiquadCoefficients::setPeaking(double frequency, double quality, double gainDb)
{
    const auto [c, alpha] = angleOf(omegaFactor, frequency, quality);
    // The square root of the linear gain, as the centre is raised by a * a: 20 dB gives a = 3.16
    // and a factor of 10. At 0 dB a is 1 and the band passes its input unaltered.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double norm = 1.0 + alpha / a;
    b0 = static_cast<float>((1.0 + alpha * a) / norm);
    b1 = static_cast<float>(-2.0 * c / norm);
    b2 = static_cast<float>((1.0 - alpha * a) / norm);
    a1 = static_cast<float>(2.0 * c / norm);
    a2 = static_cast<float>(-(1.0 - alpha / a) / norm);
}

namespace
{
// Terms common to both shelves, which differ mainly in the signs they combine them with.
struct Shelf
{
    double a, g, h, l, gCos;
};

Shelf shelfOf(double omegaFactor, double frequency, double quality, double gainDb)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    // Held at 2 Hz or more, which keeps the angle off 0, where the sine term would vanish.
    const double w0 = omegaFactor * std::max(frequency, 2.0);
    const double g = a + 1.0;
    return {a, g, (a - 1.0) * std::cos(w0), std::sin(w0) * std::sqrt(a) / quality, g * std::cos(w0)};
}
} // namespace

void BiquadCoefficients::setLowShelf(double frequency, double quality, double gainDb)
{
    const auto [a, g, h, l, gCos] = shelfOf(omegaFactor, frequency, quality, gainDb);
    // This shelf has a gain of a * a at 0 Hz and 1 at half the sample rate; the high shelf has
    // them the other way round.
    const double m = 1.0 / (g + h + l);
    b0 = static_cast<float>(a * m * (g - h + l));
    b1 = static_cast<float>(2.0 * a * m * (a - 1.0 - gCos));
    b2 = static_cast<float>(a * m * (g - h - l));
    a1 = static_cast<float>(2.0 * m * (a - 1.0 + gCos));
    a2 = static_cast<float>(-m * (g + h - l));
}

void BiquadCoefficients::setHighShelf(double frequency, double quality, double gainDb)
{
    const auto [a, g, h, l, gCos] = shelfOf(omegaFactor, frequency, quality, gainDb);
    const double m = 1.0 / (g - h + l);
    b0 = static_cast<float>(a * m * (g + h + l));
    b1 = static_cast<float>(-2.0 * a * m * (a - 1.0 + gCos));
    b2 = static_cast<float>(a * m * (g + h - l));
    a1 = static_cast<float>(-2.0 * m * (a - 1.0 - gCos));
    a2 = static_cast<float>(-m * (g - h - l));
}

StereoBiquad::StereoBiquad(const BiquadCoefficients* coefficients) : coefficients(coefficients)
{
}

void StereoBiquad::processBlock(const float* inL, const float* inR, float* outL, float* outR, int n)
{
    // Without coefficients the output buffers are left as they were.
    if (coefficients == nullptr)
        return;
    processChannel(left, inL, outL, n);
    processChannel(right, inR, outR, n);
    // Flipped only after both channels have used it, so they get the same offset, and over
    // successive blocks it does not build up to one side.
    denormalOffset = -denormalOffset;
}

// The history lives in locals for the block: held in the members, it might share memory with the
// output, and every sample's recurrence would go through memory.
void StereoBiquad::processChannel(History& h, const float* in, float* out, int n) const
{
    const auto [b0, b1, b2, a1, a2] = std::array{coefficients->b0, coefficients->b1, coefficients->b2,
                                                 coefficients->a1, coefficients->a2};
    const float offset = denormalOffset;
    float x1 = h.x1, x2 = h.x2, y1 = h.y1, y2 = h.y2;
    for (int i = 0; i < n; ++i)
    {
        // Read before out[i] is written, so input and output may be the same buffer.
        const float x = in[i];
        const float y = b0 * x + b1 * x1 + b2 * x2 + a1 * y1 + a2 * y2 + offset;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[i] = y;
    }
    h = {x1, x2, y1, y2};
}

// Drops the remembered samples only; the coefficients stay as tuned.
void StereoBiquad::clearHistory()
{
    left = {};
    right = {};
}
} // namespace vexolin::audioengine
