/*
 * Looks up points by binary search, so a list must be sorted by position. valueAt takes its index
 * from pointBefore and interpolates from there, while insertionIndex finds the place that keeps
 * the order when a point is added. Nothing here changes a list.
 */
#include "mixmodel/clip/ClipCurvePoints.h"

#include <algorithm>
#include <cmath>

namespace clipcurve
{
int pointBefore(const AudioClip::SpeedMap& points, double position, std::int32_t searchFrom)
{
    const auto k = std::lower_bound(points.begin(), points.end(), searchFrom,
                                    [](const AudioClip::speed_entry& e, std::int32_t p) { return e.position < p; });
    if (k == points.begin())
        return (points.empty() || k->position > position) ? -1 : 0;
    return static_cast<int>(k - points.begin()) - 1;
}

double valueAt(const AudioClip::SpeedMap& points, double position, std::int32_t searchFrom, double defaultValue)
{
    const int found = pointBefore(points, position, searchFrom);
    if (found < 0 || position < points[static_cast<std::size_t>(found)].position)
        return defaultValue;
    const auto& e = points[static_cast<std::size_t>(found)];
    if (static_cast<std::size_t>(found) + 1 == points.size())
        return e.speed;
    const auto& f = points[static_cast<std::size_t>(found) + 1];
    // Two points at one position have no slope between them, and the division below would fail.
    if (f.position == e.position)
        return e.speed;
    // A position on the next point gets that point's value: from 1.0 at 0 to 2.0 at 100, position
    // 100 gives 2.0.
    return e.speed + (static_cast<double>(f.speed) - e.speed) * (position - e.position) / (f.position - e.position);
}

std::size_t insertionIndex(const AudioClip::SpeedMap& points, std::int32_t position)
{
    const auto after = std::upper_bound(points.begin(), points.end(), position,
                                        [](std::int32_t p, const AudioClip::speed_entry& e) { return p < e.position; });
    return static_cast<std::size_t>(after - points.begin());
}

std::int32_t roundHalfUp(double value)
{
    // Negative halves go up too: -2.5 becomes -2.
    return static_cast<std::int32_t>(std::floor(value + 0.5));
}
} // namespace clipcurve
