#pragma once

#include "plugins/common/MpegHeader.h"
#include "plugins/common/SeekableReadInterface.h"
#include "plugins/common/StreamFormat.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace quellor
{
// One opened MPEG audio frame stream: the frames found so far and where the scan goes on.
struct MP3Instance
{
    explicit MP3Instance(SeekableReadInterface* reader) : reader(reader) {}

    bool isCbr() const { return cbrFrameLength != 0; }
    // Where the frame-chain search found the stream, kept in the format's first container word,
    // where a tagged-audio container that nests this one compares it.
    std::uint32_t chainPosition() const
    {
        std::uint32_t position;
        std::memcpy(&position, format.containerSpecific, sizeof(position));
        return position;
    }
    void setChainPosition(std::uint32_t position)
    {
        std::memcpy(format.containerSpecific, &position, sizeof(position));
    }

    SeekableReadInterface* reader; // borrowed
    StreamFormat format = unitGainFormat(); // its first container word: where the frame chain was found
    int streamClass = 0; // header class every frame of the stream shares
    MpegHeader firstAudioHeader;
    std::uint32_t cbrFrameLength = 0; // 0 once any frame differs in length or position
    std::uint32_t freeFormatLength = 0; // without padding; 0 unless the stream is free format
    std::int64_t dataEnd = 0; // end of the last audio frame indexed
    std::int64_t scanPosition = 0; // where the frame scan goes on
    std::uint32_t packetCursor = 0; // packet the last seek or one-packet read reached
    bool endReached = false; // a tag or junk marker ended the stream
    bool scanComplete = false;
    std::vector<std::int64_t> frameIndex; // start of every audio frame; only the first for CBR once complete
};
} // namespace quellor
