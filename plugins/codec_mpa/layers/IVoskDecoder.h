#pragma once

#include "plugins/codec_mpa/layers/MpegBitReader.h"
#include "plugins/common/MpegHeader.h"

namespace vosk
{
class IVoskDecoder
{
public:
    virtual ~IVoskDecoder() = default;
};

// A layer decoder: turns frames whose header has been read into interleaved float samples.
class IVoskDecoderInt : public IVoskDecoder
{
public:
    // Clears the state carried from frame to frame; creates the filterbank on first use.
    virtual void reset() = 0;
    // Decodes one frame (header, and CRC if any, already read from bits) into out, interleaved by
    // channel; count is set to the number of values written. Returns 0 on success.
    virtual int decodeFrame(MpegBitReader* bits, const quellor::MpegHeader* header, float* out, int* count) = 0;
};
} // namespace vosk
