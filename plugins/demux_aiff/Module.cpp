/*
 * Hands AiffContainer to the shared macro for container plugin modules.
 */
#include "plugins/common/ModuleEntry.h"
#include "plugins/demux_aiff/AiffContainer.h"

QUELLOR_CONTAINER_MODULE(quellor::AiffContainer)
