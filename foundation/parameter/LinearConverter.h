#pragma once

#include "foundation/parameter/NormalisedRange.h"

#include <cmath>
#include <type_traits>

namespace vexolin::parameter
{
// Maps [0, 1] linearly onto [min, max]. Integer real values are truncated toward zero, so the
// top of the range is only reached at exactly 1.
template <typename T>
class LinearConverter
{
public:
    using value_type = T;

    LinearConverter(T min, T max) : min(min), max(max), range(max - min), inverseRange(1.0 / range) {}

    T realValue(double n) const { return static_cast<T>(range * n + min); }
    double realToNormalized(double v) const { return limitToUnit((inputValue(v) - min) * inverseRange); }
    double snapNormalized(double n) const { return (realValue(n) - min) * inverseRange; }
    // Stored texts are read back without limiting, so a document keeps what it holds.
    double storedToNormalized(T v) const { return (v - min) * inverseRange; }
    bool isDiscrete() const { return false; }

    T min;
    T max;
    T range;
    double inverseRange;

private:
    static double inputValue(double v)
    {
        if constexpr (std::is_integral_v<T>)
            return std::trunc(v);
        return v;
    }
};
} // namespace vexolin::parameter
