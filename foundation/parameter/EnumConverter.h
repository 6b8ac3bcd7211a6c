#pragma once

#include "foundation/parameter/NormalisedRange.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace vexolin::parameter
{
// A choice among a fixed list of values (at least two), spread evenly over [0, 1] in list order.
template <typename T>
class EnumConverter
{
public:
    using value_type = T;

    explicit EnumConverter(std::vector<T> values) : values(std::move(values)) { assert(this->values.size() >= 2); }

    T realValue(double n) const { return values[static_cast<std::size_t>(std::floor(limitToUnit(n) * lastIndex() + 0.5))]; }

    // Among equally near list values the first one wins.
    double realToNormalized(double v) const
    {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < values.size(); ++i)
            if (std::abs(values[i] - v) < std::abs(values[nearest] - v))
                nearest = i;
        return limitToUnit(nearest * (1.0 / lastIndex()));
    }

    double snapNormalized(double n) const { return realToNormalized(realValue(n)); }
    double storedToNormalized(T v) const { return realToNormalized(v); }
    bool isDiscrete() const { return true; }

    std::vector<T> values;

private:
    double lastIndex() const { return static_cast<double>(values.size() - 1); }
};
} // namespace vexolin::parameter
