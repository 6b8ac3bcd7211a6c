#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>
#include <functional>

namespace quellor
{
// One box as its header states it, cut to the range that encloses it.
struct Mpeg4Box
{
    std::int64_t start;
    std::int64_t dataStart; // after the header (and a "uuid" box's extended type)
    std::int64_t end;
    char type[5]; // zero-terminated

    bool is(const char* name) const;
};

// Visits the boxes of [start, end) in order while one more header fits. A box that states fewer
// bytes than its own header ends the walk; one that reaches past end is cut to it. The visitor
// returns false to end the walk.
void walkBoxes(SeekableReadInterface& reader, std::int64_t start, std::int64_t end,
               const std::function<bool(const Mpeg4Box&)>& visit);

// The line every box that no walk knows leaves on standard output.
void reportUnsupportedBox(const Mpeg4Box& box);
} // namespace quellor
