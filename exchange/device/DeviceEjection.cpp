// DeviceCommunication: giving the device's volume back to the system.
#include "exchange/device/DeviceCommunication.h"

#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int lockAttempts = 20;
constexpr int lockRetryMilliseconds = 500;

// Progress lines go to the console only; nothing in the windowed program shows them.
void printConsoleLine(const juce::String& line)
{
    std::fputs((line + "\n").toRawUTF8(), stdout);
    std::fflush(stdout);
}
} // namespace

bool DeviceCommunication::ejectDevice()
{
    try
    {
        // The device library closes its database and files before the volume is locked.
        if (auto* deviceLibrary = VantrelleHolder::getDeviceLibraryHolderComponent())
            deviceLibrary->setDeviceConnected(false);
        if (!unmountDevice())
            return false;
        logDebug("Success unmount driver ");
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool DeviceCommunication::unmountDevice()
{
    const auto device = findDeviceVolume();
    return device.has_value() && unmountVolume(device->root) == 1;
}

int DeviceCommunication::unmountVolume(const juce::String& mountPoint)
{
    const int handle = openVolume(mountPoint);
    if (handle == osal::VolumeControl::invalidHandle)
        return 0;
    if (lockVolume(handle) != 1)
    {
        platform.volumes.close(handle);
        return 0;
    }
    if (!platform.volumes.dismount(handle))
    {
        platform.volumes.close(handle);
        return 0;
    }
    const bool ejected = allowMediaRemoval(handle) && ejectMedia(handle);
    if (!platform.volumes.close(handle))
        return 0;
    printConsoleLine("Media in Drive " + mountPoint + (ejected ? " has been ejected safely." : " can be safely removed."));
    return 1;
}

// Removable volumes open for reading and writing, optical ones for reading; no other kind is ejected.
int DeviceCommunication::openVolume(const juce::String& mountPoint)
{
    const auto volumes = platform.mounts.getMountedVolumes();
    const auto volume = std::find_if(volumes.begin(), volumes.end(), [&](const auto& v) { return v.root == mountPoint; });
    const auto kind = volume != volumes.end() ? volume->driveKind : osal::DriveKind::fixed;
    if (kind != osal::DriveKind::removable && kind != osal::DriveKind::optical)
    {
        printConsoleLine("Cannot eject.  Drive type is incorrect.");
        return osal::VolumeControl::invalidHandle;
    }
    const int handle = platform.volumes.open(*volume, kind == osal::DriveKind::optical);
    if (handle == osal::VolumeControl::invalidHandle)
        printConsoleLine("Error " + juce::String(platform.volumes.getLastError()) + ": open");
    return handle;
}

// Files still open on the volume refuse the lock: ten seconds of tries, a pause after each refusal.
int DeviceCommunication::lockVolume(int handle)
{
    for (int attempt = 0; attempt < lockAttempts; ++attempt)
    {
        if (platform.volumes.lock(handle))
            return 1;
        platform.sleep(lockRetryMilliseconds);
    }
    return 0;
}

bool DeviceCommunication::allowMediaRemoval(int handle)
{
    return platform.volumes.allowRemoval(handle);
}

bool DeviceCommunication::ejectMedia(int handle)
{
    return platform.volumes.eject(handle);
}
