#include "plugins/codec_au/CompandingCurves.h"

#include <cmath>

namespace quellor
{
namespace
{
// Fills the table from the magnitude of each code's low seven bits; the top bit is the sign.
template <typename Magnitude>
CompandingTable signedTable(Magnitude magnitude)
{
    CompandingTable table{};
    for (int code = 0; code < 256; ++code)
    {
        const float value = magnitude(code & 127);
        table[std::size_t(code)] = code < 128 ? -value : value;
    }
    return table;
}
} // namespace

CompandingTable aLawTable()
{
    constexpr float a = 87.7f;
    const float l = 1.0f + std::log(a);
    return signedTable([&](int bits) {
        const float y = float(bits ^ 85) / 127.0f;
        return 1.0f / l > y ? y * l / a : std::exp(y * l - 1.0f) / a;
    });
}

CompandingTable muLawTable()
{
    return signedTable([](int bits) {
        const float y = float(127 - bits) / 127.0f;
        return (std::pow(256.0f, y) - 1.0f) / 255.0f;
    });
}
} // namespace quellor
