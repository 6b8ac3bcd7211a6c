#pragma once

#include <cstddef>
#include <cstdint>

namespace vosk
{
// Reads a packet as a bit stream, most significant bit first. Bits past the packet's end read as 0,
// so a truncated frame can never make a decoder read outside its packet.
class MpegBitReader
{
public:
    MpegBitReader(const uint8_t* data, size_t length) : bytes(data), size(length) {}

    // Up to 16 bits, taken from the three bytes that hold them.
    unsigned read(int count)
    {
        if (count <= 0)
            return 0;
        const uint32_t window = byteAt(bytePos) << 16 | byteAt(bytePos + 1) << 8 | byteAt(bytePos + 2);
        const unsigned value = (window >> (24 - bitPos - count)) & ((1u << count) - 1);
        consumed += static_cast<size_t>(count);
        bitPos += count;
        bytePos += static_cast<size_t>(bitPos >> 3);
        bitPos &= 7;
        return value;
    }

    size_t bytePosition() const { return bytePos; }
    int bitPosition() const { return bitPos; }
    size_t bitsConsumed() const { return consumed; }
    const uint8_t* data() const { return bytes; }
    size_t length() const { return size; }

private:
    uint32_t byteAt(size_t position) const { return position < size ? bytes[position] : 0u; }

    const uint8_t* bytes;
    size_t size;
    size_t bytePos = 0;
    int bitPos = 0;
    size_t consumed = 0;
};
} // namespace vosk
