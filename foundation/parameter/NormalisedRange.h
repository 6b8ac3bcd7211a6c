#pragma once

#include <algorithm>

namespace vexolin::parameter
{
// Every parameter value is kept in [0, 1]; out-of-range input is limited, never rejected.
inline double limitToUnit(double n)
{
    return std::clamp(n, 0.0, 1.0);
}
} // namespace vexolin::parameter
