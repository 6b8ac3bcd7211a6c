#pragma once

#include <cstdint>

namespace quellor
{
// Reads a packet as a bit stream, most significant bit first. Bits past the end read as zeros.
class MpegBitReader
{
public:
    MpegBitReader(const std::uint8_t* data, int length) : data(data), length(length) {}

    // The next count bits (0 to 16) as an unsigned value.
    unsigned read(int count);
    std::uint32_t readHeaderBits() { return std::uint32_t(read(16)) << 16 | read(16); }

    const std::uint8_t* bytes() const { return data; }
    int byteLength() const { return length; }
    int bytePosition() const { return bytePos; }
    int bitPosition() const { return bitPos; }
    int bitsConsumed() const { return consumed; }

private:
    const std::uint8_t* data;
    int length;
    int bytePos = 0;
    int bitPos = 0; // bits of the current byte already taken
    int consumed = 0;
};
} // namespace quellor
