/*
 * Converts packet numbers to byte positions, by multiplication for a constant bit rate and by
 * index lookup otherwise. The multiplication needs only the first index entry, which is why
 * completion can drop the rest. Sequential variable-rate reads go through a cursor that seeking
 * sets and vbrPacketEnd advances.
 */
#include "plugins/demux_mp3/MP3PacketIndex.h"

#include <algorithm>

namespace quellor
{
namespace
{
std::int64_t cbrFrameCount(const MP3Instance& mp3)
{
    return (mp3.dataEnd - mp3.frameIndex.front()) / mp3.cbrFrameLength;
}

// Compares packet with the frame count rather than its position with dataEnd, so that no packet
// number, however large, overflows.
std::int64_t cbrPosition(const MP3Instance& mp3, std::int64_t packet, std::int64_t pastTheEnd)
{
    // The count itself passes: with 100 frames of 417 bytes from byte 0, packet 100 gives 41700,
    // which is dataEnd, and packet 101 gives pastTheEnd.
    if (packet > cbrFrameCount(mp3))
        return pastTheEnd;
    return mp3.frameIndex.front() + std::max<std::int64_t>(packet, 0) * mp3.cbrFrameLength;
}

std::int64_t vbrPosition(const MP3Instance& mp3, std::int64_t packet, std::int64_t beyondIndex)
{
    if (packet >= std::int64_t(mp3.frameIndex.size()))
        return beyondIndex;
    return mp3.frameIndex[std::size_t(std::max<std::int64_t>(packet, 0))];
}
} // namespace

std::int64_t packetPosition(const MP3Instance& mp3, std::int64_t packet, std::int64_t beyondIndex)
{
    return mp3.isCbr() ? cbrPosition(mp3, packet, mp3.dataEnd) : vbrPosition(mp3, packet, beyondIndex);
}

std::int64_t seekPosition(const MP3Instance& mp3, std::int64_t packet)
{
    if (mp3.isCbr())
        return cbrPosition(mp3, packet, mp3.dataEnd - mp3.cbrFrameLength);
    return vbrPosition(mp3, packet, mp3.frameIndex.back());
}

std::int64_t vbrPacketEnd(MP3Instance& mp3, std::int64_t position)
{
    const auto& index = mp3.frameIndex;
    const std::size_t cursor = mp3.packetCursor;
    if (cursor + 2 < index.size() && index[cursor] <= position && position < index[cursor + 1])
    {
        ++mp3.packetCursor;
        return index[cursor + 1];
    }
    // Also serves a position that lags behind the cursor after a partial read. With starts 0, 400
    // and 900, position 400 gives end 900 and cursor 2; position 950 gives dataEnd, and the cursor
    // stays on the last entry, 2.
    const auto next = std::upper_bound(index.begin(), index.end(), position);
    mp3.packetCursor = std::uint32_t(next - index.begin()) - (next == index.end() ? 1 : 0);
    return next == index.end() ? mp3.dataEnd : *next;
}
} // namespace quellor
