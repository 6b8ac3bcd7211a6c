/*
 * Passes FLACContainer to the container module macro, and does nothing else.
 */
#include "plugins/common/ModuleEntry.h"
#include "plugins/demux_flac/FLACContainer.h"

QUELLOR_CONTAINER_MODULE(quellor::FLACContainer)
