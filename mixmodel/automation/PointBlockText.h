#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stored text form of a point list: a little-endian block (int32 count, then int32 position
// and float32 value per point) in memory-block base-64 text: the decimal byte count, a dot, then
// six bits per character, least significant first.
struct StoredPoint
{
    std::int32_t position;
    float value;
};

std::string pointsToBlockText(const std::vector<StoredPoint>& points);
// Throws std::runtime_error for a text whose byte count or point count its data do not hold, so a
// crafted text neither allocates nor reads past what it carries.
std::vector<StoredPoint> pointsFromBlockText(const std::string& text);
