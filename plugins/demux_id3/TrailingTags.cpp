#include "plugins/demux_id3/TrailingTags.h"

#include "plugins/common/ByteReaders.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quellor
{
namespace
{
constexpr std::int64_t apeFooterSize = 32;
constexpr std::int64_t id3v1Size = 128;
constexpr std::int64_t lyricsSearchRange = 5100;
constexpr int lyricsSearchAttempts = 5100;
constexpr char lyricsBegin[] = "LYRICSBEGIN";
constexpr int lyricsBeginLength = 11;
constexpr std::int64_t lyricsEndMarkerSize = 9;

// An APE tag whose footer ends at end: sets apeStart (its header when present) and apeEnd. A tag
// size that is smaller than the footer or reaches before the file's start is not a tag.
void locateApeTag(Id3Instance& id3, std::int64_t end)
{
    SeekableReadInterface& reader = *id3.reader;
    id3.apeStart = id3.apeEnd = end;
    if (end < apeFooterSize || !bytesAt(reader, end - apeFooterSize, "APETAGEX", 8))
        return;
    readU32LE(reader); // version
    const std::int64_t tagSize = readU32LE(reader);
    if (tagSize < apeFooterSize || tagSize > end)
        return;
    id3.apeStart = end - tagSize;
    if (id3.apeStart >= apeFooterSize && bytesAt(reader, id3.apeStart - apeFooterSize, "APETAGEX", 8))
        id3.apeStart -= apeFooterSize;
}

// The marker is compared byte by byte; a mismatch ends an attempt and the next one starts with the
// byte after it.
std::int64_t findLyricsBegin(SeekableReadInterface& reader, std::int64_t from)
{
    const std::int64_t span = std::min<std::int64_t>(lyricsSearchAttempts * lyricsBeginLength,
                                                     reader.getLength() - from);
    std::vector<char> bytes(std::size_t(std::max<std::int64_t>(span, 0)));
    if (reader.setPosition(from) != from)
        return -1;
    const int got = reader.read(bytes.data(), int(bytes.size()));
    int matched = 0;
    int failures = 0;
    for (int i = 0; i < got && failures < lyricsSearchAttempts; ++i)
    {
        if (bytes[std::size_t(i)] == lyricsBegin[matched])
        {
            if (++matched == lyricsBeginLength)
                return from + i + 1 - lyricsBeginLength;
            continue;
        }
        matched = 0;
        ++failures;
    }
    return -1;
}
} // namespace

bool bytesAt(SeekableReadInterface& reader, std::int64_t position, const char* marker, int length)
{
    char bytes[16];
    return reader.setPosition(position) == position && reader.read(bytes, length) == length &&
           std::memcmp(bytes, marker, std::size_t(length)) == 0;
}

void locateTrailingTags(Id3Instance& id3)
{
    SeekableReadInterface& reader = *id3.reader;
    locateApeTag(id3, id3.id3v1Start);
    const bool apeAtEnd = id3.apeStart != id3.apeEnd;

    id3.id3v1Start = id3.id3v1End = id3.apeStart;
    if (id3.id3v1End >= id3v1Size && bytesAt(reader, id3.id3v1End - id3v1Size, "TAG", 3))
        id3.id3v1Start = id3.id3v1End - id3v1Size;
    if (!apeAtEnd)
        locateApeTag(id3, id3.id3v1Start);

    id3.lyricsStart = id3.lyricsEnd = id3.id3v1Start;
    if (id3.id3v1Start >= lyricsSearchRange &&
        bytesAt(reader, id3.id3v1Start - lyricsEndMarkerSize, "LYRICS", 6))
        if (const std::int64_t found = findLyricsBegin(reader, id3.id3v1Start - lyricsSearchRange); found >= 0)
            id3.lyricsStart = found;
}
} // namespace quellor
