#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vosk
{
// Reads the bit reservoir, most significant bit first, eight bytes at a time. The buffer it reads must
// extend at least 8 bytes past the furthest bit position the caller can reach.
class Layer3BitStream
{
public:
    void start(const uint8_t* buffer) { data = buffer, position = 0; }
    size_t bitPosition() const { return position; }
    void seek(size_t bit) { position = bit; }

    // Up to 32 bits, not consumed.
    uint32_t peek(int count) const
    {
        if (count == 0)
            return 0;
        return static_cast<uint32_t>(window() >> (64 - count));
    }
    void skip(int count) { position += static_cast<size_t>(count); }
    // The next 57 bits or more, left-aligned in 64.
    uint64_t window() const
    {
        uint64_t word;
        std::memcpy(&word, data + (position >> 3), sizeof word);
        return __builtin_bswap64(word) << (position & 7);
    }
    uint32_t read(int count)
    {
        const uint32_t value = peek(count);
        skip(count);
        return value;
    }

private:
    const uint8_t* data = nullptr;
    size_t position = 0;
};
} // namespace vosk
