/*
 * Reads bytes up to a fixed limit through a small buffer and can drop the zero that
 * unsynchronisation puts after 0xFF. Decoded reads go through next(), which filters what nextRaw()
 * delivers. The position counts raw bytes, so it stays a file offset even when zeros are dropped.
 */
#include "plugins/demux_id3/UnsyncReader.h"

#include <algorithm>

namespace quellor
{
UnsyncReader::UnsyncReader(SeekableReadInterface& reader, std::int64_t position, std::int64_t end)
    : reader(reader), at(position), limit(end)
{
}

void UnsyncReader::restartAt(std::int64_t position)
{
    at = position;
    used = buffered = 0;
    // A 0xFF read before the jump must not make a zero at the new position look inserted.
    afterFF = false;
}

int UnsyncReader::nextRaw()
{
    if (at >= limit)
        return -1;
    if (used == buffered)
    {
        used = 0;
        buffered = 0;
        if (reader.setPosition(at) != at)
            return -1;
        buffered = std::max(0, reader.read(buffer, int(std::min<std::int64_t>(sizeof(buffer), limit - at))));
        if (buffered == 0)
            return -1;
    }
    ++at;
    return buffer[used++];
}

int UnsyncReader::next()
{
    int byte = nextRaw();
    // Only one zero goes: FF 00 00 reads as FF 00.
    if (unsynchronising && afterFF && byte == 0)
        byte = nextRaw();
    afterFF = byte == 0xFF;
    return byte;
}

int UnsyncReader::read(std::uint8_t* out, int length)
{
    for (int i = 0; i < length; ++i)
    {
        const int byte = next();
        if (byte < 0)
            return i;
        out[i] = std::uint8_t(byte);
    }
    return length;
}

bool UnsyncReader::skip(std::int64_t length)
{
    if (!unsynchronising)
    {
        // Raw skip: drop what is buffered and move on.
        const std::int64_t target = at + length;
        if (length <= buffered - used)
        {
            used += int(length);
            at = target;
        }
        else
            restartAt(std::min(target, limit));
        return target <= limit;
    }
    // The length counts decoded bytes, so the bytes must be read to find the dropped zeros.
    for (std::int64_t i = 0; i < length; ++i)
        if (next() < 0)
            return false;
    return true;
}
} // namespace quellor
