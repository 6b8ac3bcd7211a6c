/*
 * Hands PcmDecoder to the macro as this module's decoder class.
 */
#include "plugins/codec_pcm/PcmDecoder.h"
#include "plugins/common/ModuleEntry.h"

QUELLOR_DECODER_MODULE(quellor::PcmDecoder)
