#pragma once

#include "foundation/parameter/NormalisedRange.h"

#include <cmath>

namespace vexolin::parameter
{
// Maps [0, 1] onto [min, max] along the curve n^(1/skew): a skew above 1 gives the low end of the
// control more of the real range (volume, equaliser gains).
template <typename T>
class SkewConverter
{
public:
    using value_type = T;

    SkewConverter(T min, T max, double skew) : min(min), max(max), inverseRange(1.0 / (max - min)), skew(skew) {}

    T realValue(double n) const
    {
        double curve = limitToUnit(n);
        if (skew != 1.0 && n > 0.0)
            curve = std::pow(curve, 1.0 / skew);
        return static_cast<T>(min + curve * (max - min));
    }

    double realToNormalized(double v) const { return limitToUnit(unlimitedNormalized(v)); }
    double snapNormalized(double n) const { return unlimitedNormalized(realValue(n)); }
    double storedToNormalized(T v) const { return realToNormalized(v); }
    bool isDiscrete() const { return false; }

    T min;
    T max;
    double inverseRange;
    double skew;

private:
    double unlimitedNormalized(double v) const
    {
        const double linear = limitToUnit((v - min) * inverseRange);
        return skew != 1.0 ? std::pow(linear, skew) : linear;
    }
};
} // namespace vexolin::parameter
