/*
 * Names MP3Container as the container class for this plugin module.
 */
#include "plugins/common/ModuleEntry.h"
#include "plugins/demux_mp3/MP3Container.h"

QUELLOR_CONTAINER_MODULE(quellor::MP3Container)
