/*
 * Passes SndContainer to the shared macro for container modules.
 */
#include "plugins/common/ModuleEntry.h"
#include "plugins/demux_snd/SndContainer.h"

QUELLOR_CONTAINER_MODULE(quellor::SndContainer)
