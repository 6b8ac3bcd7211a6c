/*
 * Names ID3Container as the container plugin that this module provides.
 */
#include "plugins/common/ModuleEntry.h"
#include "plugins/demux_id3/ID3Container.h"

QUELLOR_CONTAINER_MODULE(quellor::ID3Container)
