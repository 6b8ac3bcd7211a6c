#pragma once

#include <cstdint>

namespace vosk
{
// The 32 bits of an MPEG audio frame header, split into their fields (most significant bit first).
struct MpegHeader
{
    uint32_t raw = 0;
    unsigned sync = 0;
    unsigned version = 0;      // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 invalid
    unsigned layer = 0;        // 1, 2 or 3; 4 marks the invalid field value 0
    unsigned protection = 0;   // 0: a 16-bit CRC follows the header
    unsigned bitrateIndex = 0; // 0 free format, 15 invalid
    unsigned sampleRateIndex = 0;
    unsigned padding = 0;
    unsigned privateBit = 0;
    unsigned mode = 0; // 3 single channel, 1 joint stereo
    unsigned modeExtension = 0;
    unsigned copyright = 0;
    unsigned original = 0;
    unsigned emphasis = 0;

    static MpegHeader fromBits(uint32_t bits);

    bool isValid() const;
    bool isMpeg1() const { return version == 3; }
    int channels() const { return mode == 3 ? 1 : 2; }
    int sampleRate() const;
    // Kilobits per second; 0 for free format.
    int bitrate() const;
    int samplesPerFrame() const;
    // Whole frame in bytes including the header; 0 for free format (the length is not in the header).
    int frameLength() const;
};
} // namespace vosk
