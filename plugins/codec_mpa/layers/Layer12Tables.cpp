/*
 * Supplies scale factors and quantisation classes, and picks the bit allocation layout of a layer
 * II frame. A decoder gets a table from layer2AllocationTable, reads each subband's allocation
 * field at the listed width, and uses the value to index that subband's row, which yields an index
 * into quantClasses. The returned references point to static tables, so callers free nothing.
 */
#include "plugins/codec_mpa/layers/Layer12Tables.h"

#include <cmath>

namespace vosk
{
namespace
{
std::array<float, 64> buildScaleFactors()
{
    std::array<float, 64> factors{};
    // Three steps of i halve the factor: i = 0 gives 2, i = 3 gives 1 and i = 63 gives 2^-20.
    for (int i = 0; i < 64; ++i)
        factors[i] = static_cast<float>(2.0 * std::pow(2.0, -i / 3.0));
    return factors;
}

// Rows of quantisation classes by allocation value (0 = no allocation); classes index quantClasses.
using Row = unsigned char[16];
// Value 2 skips class 1, so the 5-step class can't be chosen here. Entry 0 is a placeholder:
// L2Decoder takes value 0 as no samples before it looks at the row.
constexpr Row rowHigh = {0, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};  // 3, 7, 15 ... 65535
constexpr Row rowMid = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16};     // 3, 5, 7, 9, 15 ... 8191, 65535
// A 3-bit field reaches entries 0 to 7; the rest are zero-filled and out of reach, so a row must
// match its width in the bits array.
constexpr Row rowLow3 = {0, 0, 1, 2, 3, 4, 5, 16};                               // 3, 5, 7, 9, 15, 31, 65535
constexpr Row rowLow2 = {0, 0, 1, 16};                                           // 3, 5, 65535
constexpr Row rowNarrow4 = {0, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}; // 3, 5, 9, 15 ... 32767
constexpr Row rowNarrow3 = {0, 0, 1, 3, 4, 5, 6, 7};                             // 3, 5, 9, 15, 31, 63, 127
constexpr Row rowNarrow2 = {0, 0, 1, 3};                                         // 3, 5, 9
constexpr Row rowLowRate4 = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}; // 3, 5, 7, 9, 15 ... 16383

// Tables B.2a and B.2b (27 and 30 subbands) share their rows.
constexpr unsigned char wideBits[30] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3,
                                        3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2};
// Must change together with wideBits: subbands 0 to 10 use 4-bit rows, 11 to 22 3-bit and 23 to 29
// 2-bit.
constexpr const Row* wideRows[30] = {&rowHigh,  &rowHigh,  &rowHigh,  &rowMid,   &rowMid,   &rowMid,
                                     &rowMid,   &rowMid,   &rowMid,   &rowMid,   &rowMid,   &rowLow3,
                                     &rowLow3,  &rowLow3,  &rowLow3,  &rowLow3,  &rowLow3,  &rowLow3,
                                     &rowLow3,  &rowLow3,  &rowLow3,  &rowLow3,  &rowLow3,  &rowLow2,
                                     &rowLow2,  &rowLow2,  &rowLow2,  &rowLow2,  &rowLow2,  &rowLow2};
// Tables B.2c and B.2d (8 and 12 subbands), the low-rate tables.
constexpr unsigned char narrowBits[12] = {4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
constexpr const Row* narrowRows[12] = {&rowNarrow4, &rowNarrow4, &rowNarrow3, &rowNarrow3,
                                       &rowNarrow3, &rowNarrow3, &rowNarrow3, &rowNarrow3,
                                       &rowNarrow3, &rowNarrow3, &rowNarrow3, &rowNarrow3};
// ISO/IEC 13818-3 table B.1, for the lower sampling frequencies.
constexpr unsigned char lowRateBits[30] = {4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2,
                                           2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Widths fall after subband 3 and again after subband 10, in step with lowRateBits.
constexpr const Row* lowRateRows[30] = {
    &rowLowRate4, &rowLowRate4, &rowLowRate4, &rowLowRate4, &rowNarrow3, &rowNarrow3, &rowNarrow3, &rowNarrow3,
    &rowNarrow3, &rowNarrow3, &rowNarrow3, &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2,
    &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2,
    &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2, &rowNarrow2};

// Shares its arrays with table30; the count alone ends L2Decoder's loops three subbands earlier.
const AllocationTable table27 = {27, wideBits, wideRows};
const AllocationTable table30 = {30, wideBits, wideRows};
const AllocationTable table8 = {8, narrowBits, narrowRows};
const AllocationTable table12 = {12, narrowBits, narrowRows};
const AllocationTable tableLowRate = {30, lowRateBits, lowRateRows};
} // namespace

// Filled by dynamic initialisation, so static initialisers in other files must not read it.
const std::array<float, 64> layer12ScaleFactors = buildScaleFactors();

// C = 2^bits / steps and D = 2^(1 - bits) per sample fraction, as table B.4 lists them.
const QuantClass quantClasses[17] = {
    {3, 5, true, 2, 4.0f / 3.0f, 0.5f},
    {5, 7, true, 3, 8.0f / 5.0f, 0.5f},
    {7, 3, false, 3, 8.0f / 7.0f, 0.25f},
    {9, 10, true, 4, 16.0f / 9.0f, 0.5f},
    {15, 4, false, 4, 16.0f / 15.0f, 0.125f},
    {31, 5, false, 5, 32.0f / 31.0f, 0.0625f},
    {63, 6, false, 6, 64.0f / 63.0f, 0.03125f},
    {127, 7, false, 7, 128.0f / 127.0f, 0.015625f},
    {255, 8, false, 8, 256.0f / 255.0f, 0.0078125f},
    {511, 9, false, 9, 512.0f / 511.0f, 0.00390625f},
    {1023, 10, false, 10, 1024.0f / 1023.0f, 0.001953125f},
    {2047, 11, false, 11, 2048.0f / 2047.0f, 0.0009765625f},
    {4095, 12, false, 12, 4096.0f / 4095.0f, 0.00048828125f},
    {8191, 13, false, 13, 8192.0f / 8191.0f, 0.000244140625f},
    {16383, 14, false, 14, 16384.0f / 16383.0f, 0.0001220703125f},
    {32767, 15, false, 15, 32768.0f / 32767.0f, 0.00006103515625f},
    {65535, 16, false, 16, 65536.0f / 65535.0f, 0.000030517578125f},
};

const AllocationTable& layer2AllocationTable(bool mpeg1, int sampleRate, int bitrate, int channels)
{
    if (!mpeg1)
        return tableLowRate;
    // Has to precede the division: a bitrate of 0 would otherwise count as at most 48 per channel
    // and get a low-rate table.
    if (bitrate == 0)
        return channels == 2 && sampleRate == 48000 ? table27 : table30;
    // channels must not be 0. Stereo at 192 gives 96, which selects table30 at 44100 Hz but
    // table27 at 48000 Hz.
    const int perChannel = bitrate / channels;
    if (perChannel <= 48)
        return sampleRate == 32000 ? table12 : table8;
    if (perChannel <= 80 || sampleRate == 48000)
        return table27;
    return table30;
}
} // namespace vosk
