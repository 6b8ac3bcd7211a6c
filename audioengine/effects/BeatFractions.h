#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vexolin::audioengine
{
// The beat fractions that the delay and the trans gate offer for their synchronised time, as log2
// of the number of beats, from 1/8 beat to 8 beats.
inline std::vector<double> beatFractionValues()
{
    return {-3.0, -2.0, std::log2(0.375), -1.0, std::log2(0.75), 0.0, std::log2(1.5), 1.0, 2.0, 3.0};
}

inline std::map<double, std::string> beatFractionTexts()
{
    const std::vector<double> values = beatFractionValues();
    const char* const texts[] = {"1/8", "1/4", "3/8", "1/2", "3/4", "1", "3/2", "2", "4", "8"};
    std::map<double, std::string> named;
    for (std::size_t i = 0; i < values.size(); ++i)
        named[values[i]] = texts[i];
    return named;
}
} // namespace vexolin::audioengine
