#pragma once

// The peak file: one zlib stream holding the version and the count (big-endian 32-bit integers)
// and then one byte per group of samples, trunc(255 × the group's largest magnitude).
namespace peakfile
{
inline constexpr int version = 1;
inline constexpr int samplesPerPeak = 128;
} // namespace peakfile
