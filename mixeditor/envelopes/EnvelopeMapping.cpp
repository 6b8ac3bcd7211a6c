/*
 * Converts linearly between pixels and envelope points, dividing by width - 1, height - 1 or the
 * range's length, so callers check isUsable() first. At width 101 and range 0 to 50, pixel 20 is
 * position 10.
 */
#include "mixeditor/envelopes/EnvelopeMapping.h"

#include <algorithm>
#include <cmath>

bool EnvelopeMapping::isUsable() const
{
    return width > 1 && height > 1 && std::isfinite(rangeStart) && std::isfinite(rangeEnd) && rangeEnd > rangeStart;
}

double EnvelopeMapping::positionAt(double x) const
{
    const double position = rangeStart + (rangeEnd - rangeStart) * x / (width - 1);
    return std::clamp(position, 0.0, rangeEnd - rangeStart);
}

double EnvelopeMapping::valueAt(double y) const
{
    return 1.0 - y / (height - 1);
}

double EnvelopeMapping::valueChange(double dy) const
{
    // Negated because y grows downwards while values grow upwards.
    return std::clamp(-dy / (height - 1), -1.0, 1.0);
}

juce::Point<int> EnvelopeMapping::pixelOf(double position, double value) const
{
    const double shown = std::clamp(value, 0.0, 1.0);
    return {static_cast<int>((position - rangeStart) * (width - 1) / (rangeEnd - rangeStart) + 0.5),
            static_cast<int>((1.0 - shown) * (height - 1) + 0.5)};
}

juce::Point<int> EnvelopeMapping::nodeTopLeft(double position, double value) const
{
    const auto pixel = pixelOf(position, value);
    // The min is applied last, so in an editor too small for both limits the right and bottom ones
    // win.
    return {std::min(std::max(pixel.x - 4, 1), width - 5), std::min(std::max(pixel.y - 4, 0), height - 5)};
}
