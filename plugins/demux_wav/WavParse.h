#pragma once

#include "plugins/demux_wav/WavInstance.h"

namespace quellor
{
class AudioPluginManagerInterface;

// Parses the RIFF WAVE file whose "RIFF" id starts at riffStart (the reader stands after it):
// fills the format, the codec, the data span and the tag chunk positions. Throws PcmParseFailure.
void parseWav(AudioPluginManagerInterface* host, WavInstance& wav, std::int64_t riffStart);
} // namespace quellor
