#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Device file paths come from the device's own database, which another program writes: a location
// such as "/vrdb_tracks/../../x" must not lead a deletion out of the device's track folder.

// The path, normalised, when a device is connected and the path lies below its track folder
// (getPathOnDevice); otherwise nothing, and a warning naming the path goes to the log.
std::optional<juce::String> fileInsideDeviceTrackFolder(const juce::String& path);
