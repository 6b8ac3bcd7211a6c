#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/demux_flac/FlacInstance.h"

namespace quellor
{
// One call of preparing the stream: 1 ready, 0 call again, -1 failure. The exact way indexes every
// frame in slices of 40; the quick way indexes the first 40 and takes the length from STREAMINFO,
// leaving the rest of the index to seeks. Both first check STREAMINFO's length against the last
// frame of the file. A dense seek table spares both the scan. A stream whose STREAMINFO states no
// length (written while streaming) always takes the exact way.
int prepareFlacStream(AudioPluginManagerInterface* host, FlacInstance& flac, bool exact);
} // namespace quellor
