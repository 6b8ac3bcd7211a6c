/*
 * Passes OggContainer to the shared macro for container modules.
 */
#include "plugins/common/ModuleEntry.h"
#include "plugins/demux_ogg/OggContainer.h"

QUELLOR_CONTAINER_MODULE(quellor::OggContainer)
