#pragma once

#include "plugins/demux_id3/Id3Instance.h"

namespace quellor
{
// Finds the tags at the end of the file by fixed-offset reads from the end: an APEv2 tag, an
// ID3v1 tag at the end or directly in front of that APE tag, an APE tag in front of the ID3v1 tag
// when none ends the file, and a Lyrics3 block in front of the ID3v1 tag.
void locateTrailingTags(Id3Instance& id3);

// True when the bytes at position are exactly marker; a short read is a mismatch.
bool bytesAt(SeekableReadInterface& reader, std::int64_t position, const char* marker, int length);
} // namespace quellor
