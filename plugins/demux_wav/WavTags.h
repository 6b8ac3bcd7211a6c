#pragma once

#include "plugins/demux_wav/WavInstance.h"

namespace quellor
{
class AudioPluginManagerInterface;
class ITag;

// Reports the title and artist of the broadcast "cart" chunk, then the mapped LIST/INFO items.
void reportWavTags(AudioPluginManagerInterface* host, WavInstance& wav, ITag& tags);
} // namespace quellor
