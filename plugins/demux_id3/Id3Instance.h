#pragma once

#include "plugins/common/ContainerHandle.h"
#include "plugins/common/SeekableReadInterface.h"
#include "plugins/common/SeekableSubReader.h"

#include <cstdint>
#include <memory>

namespace quellor
{
// One tagged file: where its tags lie, and the nested container that reads the audio between them.
// Pairs that are equal mean the tag is absent.
struct Id3Instance
{
    explicit Id3Instance(SeekableReadInterface* reader)
        : reader(reader), apeStart(reader->getLength()), apeEnd(apeStart), tagStart(reader->getPosition()),
          statedEnd(tagStart), scanEnd(tagStart), id3v1Start(apeStart), id3v1End(apeStart)
    {
    }

    SeekableReadInterface* reader; // borrowed
    std::uint32_t extraFlags = 0; // ORed into the nested format's extraFlags
    std::unique_ptr<SeekableSubReader> window; // the audio between the tags
    std::int64_t windowStart = 0;
    ContainerHandle inner; // declared after the window, so it is closed before the window goes
    std::int64_t apeStart, apeEnd; // the header when present, else the first item; after the footer
    std::int64_t tagStart; // where an ID3v2 tag must begin
    std::int64_t statedEnd; // the ID3v2 tag's end as its header states it
    std::int64_t scanEnd; // where its frames and padding really end
    std::uint32_t extendedPadding = 0; // from a version 2.3 extended header; kept, not used
    std::uint8_t version = 0; // ID3v2 major version; 0 when there is no ID3v2 tag
    bool unsynchronised = false;
    std::int64_t id3v1Start, id3v1End;
    std::int64_t lyricsStart = 0, lyricsEnd = 0; // "LYRICSBEGIN" and the end of its block

    bool hasId3v2() const { return version != 0; }
    bool hasAnyTag() const
    {
        return hasId3v2() || apeStart != apeEnd || id3v1Start != id3v1End || lyricsStart != lyricsEnd;
    }
    std::int64_t audioEnd() const { return lyricsStart < apeStart ? lyricsStart : apeStart; }
};
} // namespace quellor
