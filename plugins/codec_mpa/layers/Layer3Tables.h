#pragma once

#include <array>

namespace vosk
{
// Scale-factor band boundaries of one sampling frequency: 22 long bands, 13 short bands (per window).
struct BandBoundaries
{
    short longBands[23];
    short shortBands[14];
};

// Index 0-2 MPEG-1 (44.1, 48, 32 kHz), 3-5 MPEG-2, 6-8 MPEG-2.5, in the header's order.
extern const BandBoundaries bandBoundaries[9];
// Amplification of the upper long bands when the pre-emphasis flag is set.
extern const unsigned char preEmphasis[22];
// MPEG-1 scale-factor widths by scale-factor compression.
extern const unsigned char scaleFactorLengths[2][16];
// MPEG-2 scale factors per partition, by [table][block kind: long, short, mixed][partition].
extern const unsigned char scaleFactorPartitions[6][3][4];

// Tables computed as the module loads.
struct Layer3Constants
{
    std::array<float, 8> antialiasScale;
    std::array<float, 8> antialiasRotate;
    std::array<float, 36> windows[4]; // by block type; short uses the first 12
    std::array<float, 7> intensityRatio; // MPEG-1 1 / (1 + tan(i pi / 12)); i = 6 gives 0
    std::array<float, 32> intensityFactor[2]; // MPEG-2: 2^(-1/4) or 2^(-1/2) to the power i
    std::array<float, 4> quarterPowers;       // 2^(i / 4)
};
extern const Layer3Constants layer3Constants;
} // namespace vosk
