#pragma once

#include <array>

namespace vosk
{
// Layer I and II scale factors, 2 * 2^(-i/3); index 63 (not allowed in a stream) continues the series.
extern const std::array<float, 64> layer12ScaleFactors;

// A layer II quantisation class (ISO/IEC 11172-3, table B.4).
struct QuantClass
{
    int steps;
    int bits;       // bits per code: one sample, or three when grouped
    bool grouped;   // three samples share one code
    int sampleBits; // bits of one sample's fraction, for C * (s + D)
    float c;
    float d;
};
extern const QuantClass quantClasses[17];

// A layer II bit allocation table: per subband the allocation field's width and, for each allocation
// value from 1, the quantisation class.
struct AllocationTable
{
    int subbands;
    const unsigned char* allocationBits;       // per subband
    const unsigned char (*const* classes)[16]; // per subband, indexed by allocation value
};

// Chooses the allocation table for a frame as the standard prescribes; free format (bitrate 0) uses
// the 30-subband table, or for two channels at 48 kHz the 27-subband one.
const AllocationTable& layer2AllocationTable(bool mpeg1, int sampleRate, int bitrate, int channels);
} // namespace vosk
