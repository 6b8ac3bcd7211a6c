#pragma once

#include <array>

namespace quellor
{
// Sample value of every 8-bit code: the continuous companding laws sampled at 128 equal code steps
// per sign (not the segmented tables of G.711). Codes 128 to 255 are positive.
using CompandingTable = std::array<float, 256>;

// A = 87.7, with the even-bit inversion of A-law codes.
CompandingTable aLawTable();
// mu = 255, with complemented codes.
CompandingTable muLawTable();
} // namespace quellor
