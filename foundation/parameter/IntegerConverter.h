#pragma once

#include "foundation/parameter/NormalisedRange.h"

#include <cmath>

namespace vexolin::parameter
{
// A stepped integer range: the real value is rounded to the nearest step, halves upward.
template <typename T>
class IntegerConverter
{
public:
    using value_type = T;

    IntegerConverter(T min, T max) : min(min), max(max), inverse(1.0 / (max - min)) {}

    T realValue(double n) const { return static_cast<T>(std::floor((max - min) * n + min + 0.5)); }
    double realToNormalized(double v) const { return limitToUnit((std::trunc(v) - min) * inverse); }
    double snapNormalized(double n) const { return (realValue(n) - min) * inverse; }
    double storedToNormalized(T v) const { return (v - min) * inverse; }
    bool isDiscrete() const { return true; }

    T min;
    T max;
    double inverse;
};
} // namespace vexolin::parameter
