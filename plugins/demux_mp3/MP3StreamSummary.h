#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/demux_mp3/MP3Instance.h"

namespace quellor
{
// Completes a stream whose scan has ended: a constant-bit-rate stream keeps one index entry (the
// others follow from the frame length), the format gets the length and bit rate, and the host's
// log (when there is a host) a description of the stream.
void completeStream(MP3Instance& mp3, AudioPluginManagerInterface* host);
} // namespace quellor
