#pragma once

#include <juce_core/juce_core.h>

// What the library holder needs of the device link: whether the device is connected and the
// device folder on its volume (ending with a separator). The device link registers itself.
class IDeviceLocation
{
public:
    virtual ~IDeviceLocation() = default;
    virtual bool isDeviceConnected() const = 0;
    virtual juce::String getDeviceFolderPath() const = 0;
};
