#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The copy of computer tracks to the device as the device track view starts it (the device library
// holder). Message thread.
class IDeviceTrackCopy
{
public:
    virtual ~IDeviceTrackCopy() = default;

    // Copies the tracks; the result bits say what kept tracks from being copied.
    virtual int copyTracksToDevice(const std::vector<juce::int64>& trackIds) = 0;
    // Of the last copy: the files of a type the device does not play, and the missing files.
    virtual int getUnsupportedFileCount() = 0;
    virtual int getMissingFileCount() = 0;
};

// Tells the user what a copy's result means in a warning box; nothing for a result that needs no word.
void reportDeviceCopyResult(int result, int unsupportedCount, int missingCount);
