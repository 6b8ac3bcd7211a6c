/*
 * Hands MP3Decoder to the shared macro for decoder modules.
 */
#include "plugins/codec_mpa/MP3Decoder.h"
#include "plugins/common/ModuleEntry.h"

QUELLOR_DECODER_MODULE(quellor::MP3Decoder)
