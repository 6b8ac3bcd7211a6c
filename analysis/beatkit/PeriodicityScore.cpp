/*
 * Averages local maxima of an autocorrelation at a lag's fractions and multiples, so that a period
 * is judged by its whole pattern of repeats. The lag must be at least 1 and below length.
 */
#include "analysis/beatkit/PeriodicityScore.h"

#include <algorithm>

float periodicityScore(const std::vector<float>& r, int lag, std::vector<int>* visited)
{
    const int length = static_cast<int>(r.size()) - 1;
    const auto v = [&](int k) {
        return std::max({r[static_cast<std::size_t>(k - 1)], r[static_cast<std::size_t>(k)], r[static_cast<std::size_t>(k + 1)]});
    };
    const int c = (4 * lag + 99) / 100; // ceil(0.04 lag), exact
    // Keeps m * lag + 1 within r, since v also reads the right neighbour.
    const int m = (length - 1) / lag;
    float sum = 0.0f;
    const auto visit = [&](int k) {
        sum += v(k);
        if (visited != nullptr)
            visited->push_back(k);
    };
    for (int divisor = c; divisor >= 2; --divisor)
        visit(lag / divisor);
    for (int multiple = 1; multiple <= m; ++multiple)
        visit(multiple * lag);
    // For lag 50 and length 200, c is 2 and m is 3: the visits are 25, 50, 100 and 150, which is m
    // + c - 1 = 4 terms.
    return sum / static_cast<float>(m + c - 1);
}
