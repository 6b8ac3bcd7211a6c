#pragma once

#include "plugins/demux_flac/FlacInstance.h"

#include <cstdint>
#include <optional>

namespace quellor
{
// Finds the next frame within 100000 bytes of the reader's position, appends it to the index and
// moves the reader on by the minimum frame size (or past the header when that is unknown), so as
// not to examine every byte of the frame. False when no frame was found.
bool findNextFlacFrame(FlacInstance& flac);

// Where the stream ends by the frames present: the first sample plus block size of the last frame
// header found searching back from the end of the file (a few reads; the reader moves). Nothing
// when the file's tail holds no header.
std::optional<std::int64_t> findFlacStreamEnd(FlacInstance& flac);

// Extends the index of a partly scanned stream from resumePosition until it holds frame. When the
// frames run out first, the stream's length is cut to the frames found.
void extendFlacIndex(FlacInstance& flac, std::int64_t frame);
} // namespace quellor
