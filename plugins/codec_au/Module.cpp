/*
 * Hands AUDecoder to the shared macro for decoder modules.
 */
#include "plugins/codec_au/AUDecoder.h"
#include "plugins/common/ModuleEntry.h"

QUELLOR_DECODER_MODULE(quellor::AUDecoder)
