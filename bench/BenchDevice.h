#pragma once

#include "musicdb/holders/DeviceLocation.h"

// A device that is always connected, its folder a folder of the benchmark's own.
class BenchDevice : public IDeviceLocation
{
public:
    explicit BenchDevice(juce::String folderPath) : folder(std::move(folderPath)) {}
    bool isDeviceConnected() const override { return true; }
    juce::String getDeviceFolderPath() const override { return folder; }

private:
    juce::String folder;
};
