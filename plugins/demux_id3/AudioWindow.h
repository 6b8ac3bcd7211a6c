#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/demux_id3/Id3Instance.h"

namespace quellor
{
// Tagged files nest: the audio between the tags may start with another tag. Each nested open
// recurses through the host, so the module bounds how many tag layers one thread opens at once.
constexpr int maximumTagLayers = 8;

// Works out where the audio between the tags starts, from where the ID3v2 tag says it ends and
// from what short probes around its end find, and opens that window as a nested container through
// the host. False when nothing in the window opens.
bool openAudioWindow(Id3Instance& id3, AudioPluginManagerInterface& host);

// The earliest Ogg, AIFF, WAV, SND or FLAC signature in n bytes read at position base, as an
// absolute position; -1 when there is none, 0 for fewer than 4 bytes. Position 0 never counts.
std::int64_t findContainerSignature(const std::uint8_t* buffer, int n, std::int64_t base);
} // namespace quellor
