/*
 * Reads box headers and steps from one sibling to the next, leaving the descent into children to
 * the visitor. The next position comes from the current box's end, not from the reader, so a
 * visitor may move the reader freely.
 */
#include "plugins/demux_mpeg4/Mpeg4Boxes.h"

#include "plugins/common/ByteReaders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quellor
{
namespace
{
constexpr std::int64_t headerSize = 8;
constexpr std::int64_t largeHeaderSize = 16;
constexpr std::int64_t extendedTypeSize = 16;

// The box at position, or false when its header is unreadable or states an impossible size.
bool readBox(SeekableReadInterface& reader, std::int64_t position, std::int64_t end, Mpeg4Box& box)
{
    reader.setPosition(position);
    const std::uint64_t size32 = readU32BE(reader);
    box.start = position;
    if (reader.read(box.type, 4) != 4)
        return false;
    box.type[4] = 0;
    std::uint64_t size = size32;
    box.dataStart = position + headerSize;
    // A size of 1 means that a 64-bit size follows the type, and 0 means that the box reaches to
    // the end of the enclosing range.
    if (size32 == 1)
    {
        size = std::uint64_t(readU32BE(reader)) << 32;
        size |= readU32BE(reader);
        box.dataStart = position + largeHeaderSize;
    }
    else if (size32 == 0)
        size = std::uint64_t(end - position);
    if (box.is("uuid"))
    {
        reader.read(box.type, 4); // the extended type's first bytes stand for the type
        box.dataStart += extendedTypeSize;
    }
    // A box at least as long as its header also guarantees that walkBoxes moves forward.
    if (size < std::uint64_t(box.dataStart - position))
        return false;
    // A box of 500 bytes at 100 in a range ending at 400 is cut to end at 400.
    box.end = size > std::uint64_t(end - position) ? end : position + std::int64_t(size);
    return true;
}
} // namespace

bool Mpeg4Box::is(const char* name) const
{
    // Compares exactly four bytes, so name must have at least four characters.
    return std::memcmp(type, name, 4) == 0;
}

void walkBoxes(SeekableReadInterface& reader, std::int64_t start, std::int64_t end,
               const std::function<bool(const Mpeg4Box&)>& visit)
{
    end = std::min(end, reader.getLength());
    Mpeg4Box box{};
    for (std::int64_t position = start; position + headerSize < end; position = box.end)
        if (!readBox(reader, position, end, box) || !visit(box))
            return;
}

void reportUnsupportedBox(const Mpeg4Box& box)
{
    std::printf("---------- unsupported box: %s ----------\n", box.type);
}
} // namespace quellor
