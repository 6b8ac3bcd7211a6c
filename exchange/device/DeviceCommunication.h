#pragma once

#include "foundation/osal/MountTable.h"
#include "foundation/osal/VolumeControl.h"
#include "foundation/volumes/FileSystemVolumeChangeListener.h"
#include "musicdb/holders/DeviceLocation.h"

#include <juce_events/juce_events.h>

class ProgressInterface;

#include <atomic>
#include <functional>
#include <optional>

// The process-wide link with the device: a removable volume whose root holds ".Vantrelle/system.xml".
// It finds that folder afresh on every call (nothing is cached), reads the device's product
// information, decides whether this program may work with the device, follows volumes coming and
// going while a firmware upgrade waits for the device, remembers the firmware version of the last
// upgrade across runs ("SavedFirmwareVersion"), and ejects the device. It registers itself as the
// repository holder's device location. Message thread, except that the device search, the product
// information, the volume flags and ejectDevice may be used from the firmware job's thread.
class DeviceCommunication : public juce::DeletedAtShutdown,
                            public volumes::FileSystemVolumeChangeListener,
                            public IDeviceLocation
{
public:
    // What the link uses of the system; tests give their own.
    struct Platform
    {
        const osal::IMountTable& mounts;
        osal::VolumeControl& volumes;
        std::function<void(int milliseconds)> sleep;
    };

    explicit DeviceCommunication(Platform platform);
    ~DeviceCommunication() override;

    // The ".Vantrelle" folder on the first removable volume (by mount point) carrying it with its
    // "system.xml", or empty. Never throws: a failure is logged and gives empty.
    juce::String findDeviceFolder() const;
    bool isDeviceConnected() const override;
    // The device folder followed by "/"; "/" alone without a device.
    juce::String getDeviceFolderPath() const override;
    juce::File getSystemFile(const juce::String& folder) const;

    // The named attribute of the product information's "PRODUCTINFORMATION" element, or empty.
    juce::String getProductInformation(const juce::String& attribute) const;
    juce::String getEditorCompatibleFlag() const;
    juce::String getFirmwareVersion() const;
    juce::String getSerialNumber() const;
    juce::String getRequiredCompatibleFlag() const;
    juce::String getSavedFirmwareVersion() const;
    // Throws ConnectionErrorException without a device.
    bool isDeviceCompatible() const;

    // Volume notices, listened to during a firmware upgrade; the roots are not consulted.
    void volumeMounted(const juce::StringArray& roots) override;
    void volumeUnmounted(const juce::StringArray& roots) override;
    bool hasDeviceLeft() const { return deviceLeft; }
    bool hasDeviceReturned() const { return deviceReturned; }

    // Closes the device library, then gives the device's volume back to the system; true when it was
    // dismounted. Never throws.
    bool ejectDevice();
    // unmountVolume on the device's mount point; false without a device.
    bool unmountDevice();
    // 1 when the volume mounted there was dismounted, else 0; prints its progress on the console.
    int unmountVolume(const juce::String& mountPoint);

    // Firmware installation (exchange/firmware/FirmwareInstallation.cpp). The package is a zip whose
    // top level holds "<package name>.vfw", or that file itself under any extension; the device
    // flashes it after the eject. True only when the device comes back reporting version. Message
    // thread; shows its outcome in a box.
    bool installFirmware(const juce::File& package, const juce::String& version);
    bool installFirmwareFile(const juce::File& package, const juce::String& deviceFolder);
    bool isFirmwareInstalled() const;
    // 1 running or succeeded; 0 a job step threw; 2 copy or check failed; 3 the device never left;
    // 4 the device database could not be upgraded.
    int getUpgradeState() const { return upgradeState; }
    // The job steps, on a progress dialog's worker thread.
    bool copyFirmwareStep(ProgressInterface& progress);
    bool copyFirmware(ProgressInterface& progress);
    void waitForDeviceReboot(ProgressInterface& progress);

    JUCE_DECLARE_SINGLETON(DeviceCommunication, false)

private:
    void runFirmwareCopyDialog();
    void runRebootWaitDialog();
    void runFirmwareJob(std::function<void(ProgressInterface&)> step);
    bool concludeFirmwareUpgrade();

    DeviceCommunication(); // the system's mount table and volume control

    std::optional<osal::MountedVolume> findDeviceVolume() const;
    int openVolume(const juce::String& mountPoint);
    int lockVolume(int handle);
    bool allowMediaRemoval(int handle);
    bool ejectMedia(int handle);

    Platform platform;
    const juce::String systemFileName{"system.xml"};
    const juce::String deviceFolderName{".Vantrelle"};
    const juce::String requiredCompatibleFlag{"002"};
    juce::String savedFirmwareVersion;
    // The firmware upgrade's state.
    juce::String targetFirmwareVersion;
    int upgradeState = 0;
    std::atomic<bool> deviceReturned{false};
    std::atomic<bool> deviceLeft{false};
    juce::File firmwarePackage;
    juce::File firmwareTarget;
};
