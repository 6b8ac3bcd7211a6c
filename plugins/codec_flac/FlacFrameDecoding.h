#pragma once

#include "plugins/codec_flac/FlacDecoderInstance.h"

namespace quellor
{
// The instance's libFLAC decoder, which reads the instance's metadata first and then one packet of
// its container per request. Every call into libFLAC is made here.

// Creates the decoder (MD5 checking off) and lets it read the metadata. Throws the wide text of
// libFLAC's status when it does not start.
void startFrameDecoder(FlacDecoderInstance& instance);

// Drops the held block and whatever libFLAC has buffered, for reading from a new position.
void flushFrameDecoder(FlacDecoderInstance& instance);

// Decodes the next frame into the held block. False at the end of the stream and for a frame that
// libFLAC rejects or whose sample width differs from the stream's.
bool decodeNextBlock(FlacDecoderInstance& instance);
} // namespace quellor
