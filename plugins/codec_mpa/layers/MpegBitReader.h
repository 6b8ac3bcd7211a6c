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

    // Up to 16 bits.
    unsigned read(int count)
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 1) | readBit();
        return value;
    }

    size_t bytePosition() const { return bytePos; }
    int bitPosition() const { return bitPos; }
    size_t bitsConsumed() const { return consumed; }
    const uint8_t* data() const { return bytes; }
    size_t length() const { return size; }

private:
    unsigned readBit()
    {
        const unsigned bit = bytePos < size ? (bytes[bytePos] >> (7 - bitPos)) & 1u : 0u;
        ++consumed;
        if (++bitPos == 8)
        {
            bitPos = 0;
            ++bytePos;
        }
        return bit;
    }

    const uint8_t* bytes;
    size_t size;
    size_t bytePos = 0;
    int bitPos = 0;
    size_t consumed = 0;
};
} // namespace vosk
