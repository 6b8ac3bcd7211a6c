#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The stored text form of a point list: a little-endian block (int32 count, then the points'
// 32-bit fields) in memory-block base-64 text: the decimal byte count, a dot, then six bits per
// character, least significant first. Automation points have two fields (int32 position, float32
// value); a clip's key points three (position, value, int32 tag).
struct StoredPoint
{
    std::int32_t position;
    float value;
};

std::string pointsToBlockText(const std::vector<StoredPoint>& points);
// Throws std::runtime_error for a text whose byte count or point count its data do not hold, so a
// crafted text neither allocates nor reads past what it carries.
std::vector<StoredPoint> pointsFromBlockText(const std::string& text);

// The same for any number of fields per point: `fields` holds every point's fields in order, as
// their 32-bit patterns.
std::string fieldsToBlockText(const std::vector<std::uint32_t>& fields, std::size_t fieldsPerPoint);
std::vector<std::uint32_t> fieldsFromBlockText(const std::string& text, std::size_t fieldsPerPoint);
