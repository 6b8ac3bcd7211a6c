#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vosk
{
// Reads a packet as a bit stream, most significant bit first. Bits past the packet's end read as 0,
// so a truncated frame can never make a decoder read outside its packet.
class MpegBitReader
{
public:
    MpegBitReader(const uint8_t* data, size_t length) : bytes(data), size(length) {}

    // Up to 16 bits. They come from a 64-bit cache that is refilled eight bytes at a time, so that a
    // read depends on the one before only through a shift.
    unsigned read(int count)
    {
        if (count <= 0)
            return 0;
        if (cachedBits < count)
            refill();
        const auto value = static_cast<unsigned>(cache >> (64 - count));
        cache <<= count;
        cachedBits -= count;
        return value;
    }

    // 1 to 56 bits at once, for a caller that splits several fields from one read.
    uint64_t readLong(int count)
    {
        if (cachedBits < count)
            refill();
        const uint64_t value = cache >> (64 - count);
        cache <<= count;
        cachedBits -= count;
        return value;
    }

    size_t bytePosition() const { return bitsConsumed() >> 3; }
    int bitPosition() const { return static_cast<int>(bitsConsumed() & 7); }
    size_t bitsConsumed() const { return nextByte * 8 - static_cast<size_t>(cachedBits); }
    const uint8_t* data() const { return bytes; }
    size_t length() const { return size; }

private:
    // Tops the cache up to at least 56 bits. The bits below the valid ones may already hold the next
    // byte's first bits; they are that byte's own bits, so adding the byte again leaves them as they are.
    void refill()
    {
        if (size >= 8 && nextByte <= size - 8)
        {
            uint64_t word;
            std::memcpy(&word, bytes + nextByte, 8);
            cache |= __builtin_bswap64(word) >> cachedBits;
            const int whole = (63 - cachedBits) >> 3;
            nextByte += static_cast<size_t>(whole);
            cachedBits += 8 * whole;
            return;
        }
        for (; cachedBits <= 56; cachedBits += 8, ++nextByte)
            cache |= byteAt(nextByte) << (56 - cachedBits);
    }

    uint64_t byteAt(size_t position) const { return position < size ? bytes[position] : 0u; }

    const uint8_t* bytes;
    size_t size;
    uint64_t cache = 0; // the next cachedBits bits of the packet, left-aligned
    int cachedBits = 0;
    size_t nextByte = 0; // the first byte not yet in the cache
};
} // namespace vosk
