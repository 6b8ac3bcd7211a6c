#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>
#include <vector>

namespace quellor
{
// One opened Ogg file: the page index of each logical stream, in order of first appearance.
struct OggInstance
{
    static constexpr std::int64_t noGranule = -1; // no packet ends on the page

    explicit OggInstance(SeekableReadInterface* reader) : reader(reader), scanPosition(reader->getPosition()) {}

    SeekableReadInterface* reader; // borrowed
    std::int64_t commentPosition = 0; // after the Vorbis comment packet's 7-byte prefix; 0: none seen
    int selectedStream = 0;
    std::int64_t scanPosition; // the end of the last page accepted
    unsigned pageCursor = 0; // page the last read position lies in; saves searches
    std::vector<std::uint32_t> serials;
    std::vector<std::uint32_t> lastSequence;
    std::vector<std::vector<std::int64_t>> pageOffsets; // start of each accepted page ("OggS")
    std::vector<std::vector<std::int64_t>> pageGranules;
    std::vector<std::int64_t> streamEnd; // just after the stream's last accepted page
};
} // namespace quellor
