#pragma once

#include <juce_core/juce_core.h>

// Where a track's files lie.

// The folder below which the device keeps its track files: the device folder path followed by the
// translation of "path_on_device".
juce::String getPathOnDevice();

// The file of a device track: getPathOnDevice followed by the location without its first n
// characters, n the length of the translation of "before_url_device" (the location's "/" kept).
juce::String getDeviceTrackFile(const juce::String& deviceLocation);

// The same path with its extension replaced by ".str": a device track's structured content.
juce::String getStructuredContentSidecar(const juce::String& path);

// Writes the text (8-bit, no byte-order mark) into the file, creating it and its folder when
// missing; an existing file is replaced whole or, on any failure, left as it was. False when the
// text was not written.
bool replaceFileTextSafely(const juce::File& file, const juce::String& text);
