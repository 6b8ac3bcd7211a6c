#pragma once

#include "plugins/codec_mpa/LayerDecoder.h"

#include <cstdint>
#include <memory>

namespace quellor
{
// Holds the layer decoder of a stream and hands it one packet at a time.
class MpegFrameDecoder
{
public:
    explicit MpegFrameDecoder(vosk::LayerDecoderFactory factory) : factory(factory) {}

    // With bytes: reads the 4-byte header, makes the decoder of its layer (replacing the held one)
    // and resets it; throws "Unsupported MPEG Header" or "Unsupported MPEG Layer". With length 0:
    // resets the held decoder.
    void configure(const std::uint8_t* bytes, unsigned length);
    // Decodes one packet into out; count gets the values written. Non-zero is failure.
    int decodeFrame(const std::uint8_t* packet, int length, float* out, int* count);

private:
    vosk::LayerDecoderFactory factory;
    std::unique_ptr<vosk::IVoskDecoderInt> layerDecoder;
};
} // namespace quellor
