/*
 * Holds the constant tables that steer scale-factor reading, band layout, requantising and stereo,
 * together with windows and factors computed once at load time. The integer tables are indexed
 * directly by header or side-information values, so their row order has to match those encodings.
 * The computed ones are worked out in double and stored as float.
 */
#include "plugins/codec_mpa/layers/Layer3Tables.h"

#include <cmath>
#include <numbers>

namespace vosk
{
// Entries are band starts, with the end as an extra last entry: 576 for long bands and 192 per
// window for short ones. In a mixed block the long part must meet short band 3, so 3 *
// shortBands[3] equals longBands[8] in the first three rows and longBands[6] in the others.
const BandBoundaries bandBoundaries[9] = {
    {{0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196, 238, 288, 342, 418, 576},
     {0, 4, 8, 12, 16, 22, 30, 40, 52, 66, 84, 106, 136, 192}},
    {{0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 50, 60, 72, 88, 106, 128, 156, 190, 230, 276, 330, 384, 576},
     {0, 4, 8, 12, 16, 22, 28, 38, 50, 64, 80, 100, 126, 192}},
    {{0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 54, 66, 82, 102, 126, 156, 194, 240, 296, 364, 448, 550, 576},
     {0, 4, 8, 12, 16, 22, 30, 42, 58, 78, 104, 138, 180, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 4, 8, 12, 18, 24, 32, 42, 56, 74, 100, 132, 174, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 114, 136, 162, 194, 232, 278, 332, 394, 464, 540, 576},
     {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 136, 180, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192}},
    {{0, 12, 24, 36, 48, 60, 72, 88, 108, 132, 160, 192, 232, 280, 336, 400, 476, 566, 568, 570, 572, 574, 576},
     {0, 8, 16, 24, 36, 52, 72, 96, 124, 160, 162, 164, 166, 192}},
};

// Added to the scale factor before scaling, so a 3 with multiplier 2 lowers the exponent by 6
// quarter steps, a factor of 2^(-1.5).
const unsigned char preEmphasis[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 2, 0};

// The first row serves the lower bands and the second the upper ones: index 11 gives 3 bits and 1
// bit.
const unsigned char scaleFactorLengths[2][16] = {{0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
                                                 {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3}};

// Rows add up to 21 values for long, 36 for short and 33 for mixed blocks; readScaleFactorsMpeg2
// relies on these sums when it unpacks them.
const unsigned char scaleFactorPartitions[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},
    {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}},
    {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},
    {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

namespace
{
constexpr double antialiasCoefficients[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};

Layer3Constants build()
{
    using std::numbers::pi;
    Layer3Constants c{};
    for (int i = 0; i < 8; ++i)
    {
        // Dividing by the norm makes scale^2 + rotate^2 = 1, so each butterfly is a pure rotation:
        // -0.6 gives about 0.857 and -0.514.
        const double norm = std::sqrt(1.0 + antialiasCoefficients[i] * antialiasCoefficients[i]);
        c.antialiasScale[i] = static_cast<float>(1.0 / norm);
        c.antialiasRotate[i] = static_cast<float>(antialiasCoefficients[i] / norm);
    }
    for (int i = 0; i < 36; ++i)
    {
        const double normal = std::sin(pi / 36 * (i + 0.5));
        c.windows[0][i] = static_cast<float>(normal);
        // Type 1 leads from long to short blocks: a long rise, a flat top, a short fall, then
        // zeros. Type 3 is its mirror image in time.
        c.windows[1][i] = static_cast<float>(i < 18 ? normal
                                             : i < 24 ? 1.0
                                             : i < 30 ? std::sin(pi / 12 * (i - 18 + 0.5))
                                                      : 0.0);
        c.windows[3][i] = static_cast<float>(i < 6    ? 0.0
                                             : i < 12 ? std::sin(pi / 12 * (i - 6 + 0.5))
                                             : i < 18 ? 1.0
                                                      : normal);
    }
    for (int i = 0; i < 12; ++i)
        c.windows[2][i] = static_cast<float>(std::sin(pi / 12 * (i + 0.5)));
    for (int i = 0; i < 6; ++i)
        c.intensityRatio[i] = static_cast<float>(1.0 / (1.0 + std::tan(i * pi / 12)));
    // Set by hand because tan(pi / 2) is finite in double arithmetic and would leave a tiny
    // remainder.
    c.intensityRatio[6] = 0.0f;
    for (int i = 0; i < 32; ++i)
    {
        c.intensityFactor[0][i] = static_cast<float>(std::pow(2.0, -0.25 * i));
        c.intensityFactor[1][i] = static_cast<float>(std::pow(2.0, -0.5 * i));
    }
    // quarterPower splits an exponent into exponent & 3 and exponent >> 2: -5 becomes entry 3
    // times 2^(-2), which is 2^(-1.25).
    for (int i = 0; i < 4; ++i)
        c.quarterPowers[i] = static_cast<float>(std::pow(2.0, i / 4.0));
    return c;
}
} // namespace

// Filled by a run-time call, so the initialiser of a global in another source file must not depend
// on it: their order is not fixed.
const Layer3Constants layer3Constants = build();
} // namespace vosk
