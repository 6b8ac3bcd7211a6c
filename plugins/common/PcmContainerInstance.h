#pragma once

#include "plugins/common/SeekableReadInterface.h"
#include "plugins/common/StreamFormat.h"

#include <cstdint>

namespace quellor
{
// The decoder family a PCM file container binds its one stream to.
enum class PcmCodec : char
{
    none = 0,
    pcm = 'P',
    aLaw = 'A',
    muLaw = 'U'
};

// One opened uncompressed or companded sample file: after parsing, every slot works by arithmetic
// on whole sample frames from dataStart.
struct PcmContainerInstance
{
    static constexpr std::int64_t noDataEnd = -1; // byte ranges are not cut

    explicit PcmContainerInstance(SeekableReadInterface* reader) : reader(reader) {}
    virtual ~PcmContainerInstance() = default;

    SeekableReadInterface* reader; // borrowed
    StreamFormat format = unitGainFormat();
    PcmCodec codec = PcmCodec::none;
    std::int64_t dataStart = -1; // first sample frame
    std::int64_t dataEnd = noDataEnd; // after the last whole frame
    int streams = 0; // 1 after a successful parse
};

// Raised by the parsers with their own text; open catches it and refuses the file without logging.
struct PcmParseFailure
{
    const wchar_t* text;
};
} // namespace quellor
