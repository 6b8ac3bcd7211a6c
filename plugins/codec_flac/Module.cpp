/*
 * Hands FLACDecoder to the shared macro for decoder modules.
 */
#include "plugins/codec_flac/FLACDecoder.h"
#include "plugins/common/ModuleEntry.h"

QUELLOR_DECODER_MODULE(quellor::FLACDecoder)
