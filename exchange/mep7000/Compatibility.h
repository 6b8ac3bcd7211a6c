#pragma once

#include "musicdb/repository/MusicRepository.h"

// MEP-7000 compatibility is a property of the device: a marker file in the device folder switches
// it on, and while it is there the player's library files are kept up to date whenever the device
// library is flushed or closed. Message thread.
namespace mep7000
{
// The device folder's child "._mep_7000_compatible".
juce::File getMarkerFile(const juce::File& deviceFolder);
// The root of the device volume (the device folder's parent); "/" without a device.
juce::File getDeviceRoot();
// A device is connected and its marker exists as a file.
bool isCompatibilityEnabled();
// Creates or deletes the marker; switching off also deletes the three library files (folders and
// backups stay). Nothing happens when the marker already matches. Throws std::runtime_error
// without a device or when the marker cannot be created.
void setCompatibilityEnabled(bool on);
// Before the device library is flushed or closed: exports when compatibility is on and the library
// changed since its last flush or a library file is missing. Export failures go on to the caller.
void exportLibraryIfNeeded(MusicRepository& repository);
// "PIONEER", "LIBRARY" and the three files all exist below the device root.
bool libraryFilesExist(const juce::File& deviceRoot);
void deleteLibraryFiles(const juce::File& deviceRoot);
} // namespace mep7000
