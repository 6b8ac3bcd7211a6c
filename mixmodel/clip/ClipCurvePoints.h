#pragma once

#include "mixmodel/clip/AudioClip.h"

// What the tempo and key curves share: looking up a position in a clip's point list.
namespace clipcurve
{
// The point before the first point at or after `searchFrom` (the position's whole part): -1 when
// the first point lies after the position, 0 when the first point is that one.
int pointBefore(const AudioClip::SpeedMap& points, double position, std::int32_t searchFrom);
// The stored value at the position: the point found by pointBefore, interpolated towards the next
// point; `defaultValue` before it.
double valueAt(const AudioClip::SpeedMap& points, double position, std::int32_t searchFrom, double defaultValue);
// The index at which a new point at the position goes: after every point not above it.
std::size_t insertionIndex(const AudioClip::SpeedMap& points, std::int32_t position);
// The nearest integer, halves up.
std::int32_t roundHalfUp(double value);
} // namespace clipcurve
