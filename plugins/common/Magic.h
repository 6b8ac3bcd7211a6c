#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>
#include <optional>

namespace quellor
{
// Four bytes that name a format or a chunk ("fLaC", "RIFF", "OggS").
struct FourCC
{
    char bytes[4];

    bool is(const char (&name)[5]) const;
};

// The four bytes at the reader's position; the reader moves past them. Nothing when fewer than
// minimumBytes remain from that position or the read falls short.
std::optional<FourCC> readFourCC(SeekableReadInterface& reader, std::int64_t minimumBytes = 4);

// Whether readFourCC gives magic.
bool readsMagic(SeekableReadInterface& reader, const char (&magic)[5], std::int64_t minimumBytes = 4);
} // namespace quellor
