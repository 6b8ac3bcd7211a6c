#pragma once

#include "plugins/codec_mpa/layers/IVoskDecoder.h"
#include "plugins/codec_mpa/layers/VoskSynthDCT.h"

#include <memory>

namespace vosk
{
// Decodes MPEG audio layer 1 frames (ISO/IEC 11172-3, and 13818-3 for the lower sampling frequencies).
class L1Decoder : public IVoskDecoderInt
{
public:
    void reset() override;
    int decodeFrame(MpegBitReader* bits, const MpegHeader* header, float* out, int* count) override;

private:
    std::unique_ptr<VoskSynthDCT> synth;
};
} // namespace vosk
