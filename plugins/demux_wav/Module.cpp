/*
 * Passes WavContainer to the shared macro for container modules.
 */
#include "plugins/common/ModuleEntry.h"
#include "plugins/demux_wav/WavContainer.h"

QUELLOR_CONTAINER_MODULE(quellor::WavContainer)
