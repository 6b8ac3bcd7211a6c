#include "plugins/codec_mpa/LayerDecoder.h"

namespace vosk
{
// The layer decoders are not part of this module yet, so every layer is unsupported and the
// module refuses every stream; the three decoders register here when they are added.
std::unique_ptr<IVoskDecoderInt> createLayerDecoder(int)
{
    return nullptr;
}
} // namespace vosk
