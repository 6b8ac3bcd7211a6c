#pragma once

#include <cstdint>

namespace quellor
{
// The byte source of a container. Slot order is part of the binary interface.
class SeekableReadInterface
{
public:
    virtual ~SeekableReadInterface() = default;
    virtual std::int64_t getLength() = 0;
    virtual std::int64_t getPosition() = 0;
    // Returns the position reached; callers that need an exact position compare it.
    virtual std::int64_t setPosition(std::int64_t position) = 0;
    // Relative move (negative allowed); returns the new position.
    virtual std::int64_t skip(std::int64_t delta) = 0;
    // Returns the bytes read; fewer than asked means the end of the data.
    virtual int read(void* buffer, int length) = 0;
};
} // namespace quellor
