#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>

namespace quellor
{
// A byte window [windowStart, windowEnd) of another reader, seen as a reader of its own: positions
// are relative to the window start. It keeps no position of its own, only the inner reader's, and
// never deletes the inner reader.
class SeekableSubReader : public SeekableReadInterface
{
public:
    // Moves the inner reader to the window start.
    SeekableSubReader(SeekableReadInterface* inner, std::int64_t windowStart, std::int64_t windowEnd);

    std::int64_t getLength() override;
    // An inner position before the window is first moved to the window start.
    std::int64_t getPosition() override;
    // Not clamped: a position outside the window reads nothing.
    std::int64_t setPosition(std::int64_t position) override;
    std::int64_t skip(std::int64_t delta) override;
    // Cut at the window end.
    int read(void* buffer, int length) override;

private:
    SeekableReadInterface* inner;
    std::int64_t windowStart;
    std::int64_t windowEnd;
};
} // namespace quellor
