/*
 * Names Mpeg4Container as the container class for this plugin module.
 */
#include "plugins/common/ModuleEntry.h"
#include "plugins/demux_mpeg4/Mpeg4Container.h"

QUELLOR_CONTAINER_MODULE(quellor::Mpeg4Container)
