#pragma once

#include "plugins/demux_mp3/MP3Instance.h"

namespace quellor
{
// Positions of packets (frames) in a completed stream; packet numbers below 0 count as 0.

// Start of packet: CBR from the constant frame length, at most dataEnd; VBR from the index, or
// beyondIndex when the packet lies past it.
std::int64_t packetPosition(const MP3Instance& mp3, std::int64_t packet, std::int64_t beyondIndex);

// Where seek lands for packet: as packetPosition, except that a CBR packet past the end lands on
// the last frame and a VBR one on the last indexed frame.
std::int64_t seekPosition(const MP3Instance& mp3, std::int64_t packet);

// End of the VBR packet that holds position (dataEnd for the last one); moves the packet cursor to
// the packet after it, so that reading packet after packet needs no search.
std::int64_t vbrPacketEnd(MP3Instance& mp3, std::int64_t position);
} // namespace quellor
