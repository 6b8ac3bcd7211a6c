/*
 * Serves reads from a byte vector while keeping a log of them, so that a test can check which
 * ranges were asked for. Seeking and reading share one position, which setPosition() keeps between
 * 0 and the length.
 */
#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// A plug-in byte source over bytes in memory that records every read as {position, length}.
class MemoryReader : public quellor::SeekableReadInterface
{
public:
    struct Read
    {
        std::int64_t position;
        int length;
        bool operator==(const Read&) const = default;
    };

    explicit MemoryReader(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {}

    std::int64_t getLength() override { return std::int64_t(bytes.size()); }
    std::int64_t getPosition() override { return position; }
    // Out-of-range targets are clamped, not refused: with 10 bytes, 15 gives 10 and -3 gives 0.
    std::int64_t setPosition(std::int64_t to) override { return position = std::clamp<std::int64_t>(to, 0, getLength()); }
    std::int64_t skip(std::int64_t delta) override { return setPosition(position + delta); }
    int read(void* buffer, int length) override
    {
        // Logged before the length is cut to what is left, so reads at the end appear too, with
        // the length asked for.
        reads.push_back({position, length});
        const int count = int(std::min<std::int64_t>(length, getLength() - position));
        if (count <= 0)
            return 0;
        std::memcpy(buffer, bytes.data() + position, std::size_t(count));
        position += count;
        return count;
    }

    std::vector<std::uint8_t> bytes;
    std::vector<Read> reads;

private:
    std::int64_t position = 0;
};
