#pragma once

#include "plugins/codec_mpa/layers/Layer12Decoder.h"

namespace vosk
{
// Decodes MPEG audio layer 1 frames (ISO/IEC 11172-3, and 13818-3 for the lower sampling frequencies).
class L1Decoder : public Layer12Decoder
{
public:
    int decodeFrame(MpegBitReader* bits, const quellor::MpegHeader* header, float* out, int* count) override;
};
} // namespace vosk
