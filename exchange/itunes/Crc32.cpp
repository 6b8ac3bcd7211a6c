#include "exchange/itunes/Crc32.h"

#include <zlib.h>

#include <algorithm>

const std::uint32_t* crc32Table()
{
    static const auto* table = reinterpret_cast<const std::uint32_t*>(get_crc_table());
    return table;
}

std::uint32_t crc32Update(std::uint32_t reg, const void* bytes, std::size_t length)
{
    // zlib inverts the register before and after: undoing both leaves the bare table update.
    const auto* data = static_cast<const Bytef*>(bytes);
    uLong value = ~reg & 0xFFFFFFFFu;
    while (length > 0)
    {
        const auto part = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        value = crc32(value, data, part);
        data += part;
        length -= part;
    }
    return ~static_cast<std::uint32_t>(value);
}
