#pragma once

#include <cmath>

namespace vexolin::audioengine
{
// Linear amplitude of a level in decibels: -6 dB gives 0.501, -12 dB 0.251.
inline double decibelsToGain(double decibels)
{
    return std::pow(10.0, decibels * 0.05);
}
} // namespace vexolin::audioengine
