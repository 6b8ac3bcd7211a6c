#pragma once

#include "plugins/demux_wav/WavInstance.h"

namespace quellor
{
class AudioPluginManagerInterface;
class ITag;

// A WAV file may hold another WAV file as its payload, so each nested open recurses through the
// host; the module bounds how many payload layers one thread opens at once.
constexpr int maximumPayloadLayers = 8;

// Opens the data chunk of a compressed WAV file as a nested container through the host, replacing
// an earlier one, and returns its stream count (0 when no container accepts it or it nests too
// deep).
int openNestedPayload(AudioPluginManagerInterface& host, WavInstance& wav, ITag* tags);
} // namespace quellor
