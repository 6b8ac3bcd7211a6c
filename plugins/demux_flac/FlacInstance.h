#pragma once

#include "plugins/common/SeekableReadInterface.h"
#include "plugins/common/StreamFormat.h"

#include <cstdint>
#include <vector>

namespace quellor
{
// One opened FLAC file: its STREAMINFO as a format, where its blocks lie, and the index of frame
// positions that seeking and one-packet reads go by.
struct FlacInstance
{
    explicit FlacInstance(SeekableReadInterface* reader) : reader(reader), flacStart(reader->getPosition()) {}

    SeekableReadInterface* reader; // borrowed
    StreamFormat format = unitGainFormat();
    bool indexed = false; // the index covers the whole stream
    std::uint32_t minFrameSize = 0; // 0: unknown
    std::int64_t commentPosition = 0; // data of the VORBIS_COMMENT block; 0: none
    std::int64_t flacStart; // "fLaC"
    std::int64_t audioStart = 0; // after the last metadata block
    std::int64_t lastFrameSample = 0; // first sample of the last frame accepted
    std::int64_t resumePosition = 0; // where an on-demand frame scan goes on
    std::uint32_t lastBlockSize = 0; // of the last frame accepted
    std::uint32_t packetCursor = 0; // index entry of the last seek or one-packet read
    std::vector<std::int64_t> sampleIndex; // first sample of each indexed frame
    std::vector<std::int64_t> offsetIndex; // byte position of each indexed frame
};
} // namespace quellor
