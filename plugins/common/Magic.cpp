/*
 * Reads four bytes at a reader's position and compares them with a four-character name; a mismatch
 * still leaves the reader past those bytes.
 */
#include "plugins/common/Magic.h"

#include "plugins/common/ByteReaders.h"

#include <cstring>

namespace quellor
{
bool FourCC::is(const char (&name)[5]) const
{
    // Exactly four bytes are compared because bytes has no terminating zero.
    return std::memcmp(bytes, name, 4) == 0;
}

std::optional<FourCC> readFourCC(SeekableReadInterface& reader, std::int64_t minimumBytes)
{
    FourCC code{};
    if (remainingBytes(reader) < minimumBytes || reader.read(code.bytes, 4) != 4)
        return std::nullopt;
    return code;
}

bool readsMagic(SeekableReadInterface& reader, const char (&magic)[5], std::int64_t minimumBytes)
{
    const auto code = readFourCC(reader, minimumBytes);
    return code && code->is(magic);
}
} // namespace quellor
