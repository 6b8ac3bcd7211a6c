#include "plugins/codec_mpa/LayerDecoder.h"

#include "plugins/codec_mpa/layers/L1Decoder.h"
#include "plugins/codec_mpa/layers/L2Decoder.h"
#include "plugins/codec_mpa/layers/L3Decoder.h"

namespace vosk
{
std::unique_ptr<IVoskDecoderInt> createLayerDecoder(int layer)
{
    switch (layer)
    {
        case 1: return std::make_unique<L1Decoder>();
        case 2: return std::make_unique<L2Decoder>();
        case 3: return std::make_unique<L3Decoder>();
        default: return nullptr;
    }
}
} // namespace vosk
