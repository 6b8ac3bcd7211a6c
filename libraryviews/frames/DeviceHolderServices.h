#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class DeviceCommunication;

// What the device library holder asks of the device link and the web service. The program's form
// uses their process-wide instances; tests give a device link over their own mount table and
// record the web calls. Message thread.
class DeviceHolderServices
{
public:
    virtual ~DeviceHolderServices() = default;

    virtual DeviceCommunication& getDevice() = 0;
    // The free bytes of the volume holding the device folder.
    virtual juce::int64 getDeviceFreeBytes() = 0;

    virtual void checkDeviceFirmware() = 0;
    virtual bool isDownloadingFirmware() = 0;
    virtual void cancelFirmwareDownload() = 0;
    // Whether the web service knows a newer program; throws when it gives no usable reply.
    virtual bool isNewerProgramKnown() = 0;

    // Addresses of the start-up data.
    virtual juce::String getBuyVantrelleUrl() = 0;
    virtual juce::String getUpdateSoftwarePageUrl() = 0;
};

std::unique_ptr<DeviceHolderServices> makeProgramDeviceHolderServices();

// Opens a web address in the user's browser: xdg-open with the address as its one argument, never
// through a shell (the addresses come from a data file).
void openWebAddress(const juce::String& address);
