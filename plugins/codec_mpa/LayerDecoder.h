#pragma once

#include "plugins/codec_mpa/layers/IVoskDecoder.h"

#include <memory>

namespace vosk
{
// Makes the decoder of layer 1, 2 or 3; null for a layer this module cannot decode.
using LayerDecoderFactory = std::unique_ptr<IVoskDecoderInt> (*)(int layer);
std::unique_ptr<IVoskDecoderInt> createLayerDecoder(int layer);
} // namespace vosk
