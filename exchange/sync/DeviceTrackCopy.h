#pragma once

#include "musicdb/records/TrackMd.h"

#include <juce_core/juce_core.h>

class MusicRepository;

// One computer track onto the device: its audio file copied into the device track folder under a name
// of its own, its structured content beside it as a ".str" sidecar and a device row carrying the same
// global id. A track the device holds already (same global id) only has its metadata refreshed.
// Runs on the synchronisation thread; each step takes the repository lock it needs for itself.

// The device track id, -1 when the track cannot be copied (unanalysed, disc not connected, the copy or
// the insert failed) and 0 when its audio file is gone. record is the track's source row.
juce::int64 copyTrackToDevice(MusicRepository& computer, MusicRepository& device, juce::int64 trackId,
                              const tl::TrackMd& record);

// A free file below trackFolder for a copy of source: the folders X/Y and the name H of
// getCacheFileRelativePath(source name without extension, size) with the source's extension, or H_2,
// H_3, ... when taken. Creates the folders.
juce::File makeDeviceTrackFile(const juce::String& trackFolder, const juce::File& source, int size);

// The device row's location of a file below the device track folder: "before_url_device" followed by
// the relative path, "/" only.
juce::String makeDeviceLocation(const juce::File& deviceFile);
