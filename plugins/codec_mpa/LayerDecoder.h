#pragma once

#include <memory>

namespace quellor
{
class MpegBitReader;
struct MpegHeader;
} // namespace quellor

namespace vosk
{
class IVoskDecoder
{
public:
    virtual ~IVoskDecoder() = default;
};

// One MPEG audio layer's decoder, handed each frame after its header (and CRC) has been read.
class IVoskDecoderInt : public IVoskDecoder
{
public:
    // Clears all state carried from frame to frame.
    virtual void reset() = 0;
    // Writes the frame's samples interleaved by channel and sets count to the values written
    // (frames times channels). 0 is success.
    virtual int decodeFrame(quellor::MpegBitReader* bits, const quellor::MpegHeader* header, float* out, int* count) = 0;
};

// Makes the decoder of layer 1, 2 or 3; null for a layer this module cannot decode.
using LayerDecoderFactory = std::unique_ptr<IVoskDecoderInt> (*)(int layer);
std::unique_ptr<IVoskDecoderInt> createLayerDecoder(int layer);
} // namespace vosk
