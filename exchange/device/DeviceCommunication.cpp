/*
 * Finds the device among the mounted removable volumes by looking for its system file, and answers
 * questions about it from that file. Nothing found is cached: each query scans the mounts again,
 * so two calls in a row can differ if the device is pulled out between them. The compatibility
 * check builds on these queries and adds the version of the device's music database. Mount and
 * unmount notices drive two flags that record the device leaving and then coming back. The object
 * registers itself with RepositoryHolder as the device location for as long as it lives.
 */
#include "exchange/device/DeviceCommunication.h"

#include "foundation/errors/ConnectionErrorException.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/MusicSchema.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <algorithm>

JUCE_IMPLEMENT_SINGLETON(DeviceCommunication)

namespace
{
DeviceCommunication::Platform systemPlatform()
{
    // Statics, so that both objects still exist after this function has returned.
    static const osal::ProcMountTable mounts;
    static osal::SystemVolumeControl volumes;
    return {mounts, volumes, [](int milliseconds) { juce::Thread::sleep(milliseconds); }};
}

// Sorting by mount point makes the choice independent of the mount table's order: with devices at
// /media/a and /media/b, the one at /media/a is found first.
std::vector<osal::MountedVolume> removableVolumesInMountPointOrder(const osal::IMountTable& mounts)
{
    auto volumes = mounts.getMountedVolumes();
    std::erase_if(volumes, [](const auto& volume) { return volume.driveKind != osal::DriveKind::removable; });
    std::stable_sort(volumes.begin(), volumes.end(), [](const auto& a, const auto& b) { return a.root < b.root; });
    return volumes;
}
} // namespace

DeviceCommunication::DeviceCommunication() : DeviceCommunication(systemPlatform())
{
}

DeviceCommunication::DeviceCommunication(Platform devicePlatform)
    : platform(std::move(devicePlatform)),
      savedFirmwareVersion(settings::getUserSettings().getValue(settings::keys::savedFirmwareVersion))
{
    RepositoryHolder::setDeviceLocation(this);
}

DeviceCommunication::~DeviceCommunication()
{
    // The saved version is read from the settings at construction and written back here.
    settings::getUserSettings().setValue(settings::keys::savedFirmwareVersion, savedFirmwareVersion);
    // Asks without creating, so that shutdown does not bring a new holder to life just to clear
    // its pointer.
    if (RepositoryHolder::getInstanceWithoutCreating() != nullptr)
        RepositoryHolder::setDeviceLocation(nullptr);
    // JUCE's singleton keeps a raw pointer, which would dangle if it were not cleared here.
    clearSingletonInstance();
}

// Returns the first volume whose device folder holds the system file. An error during the scan is
// logged and then counts as no device.
std::optional<osal::MountedVolume> DeviceCommunication::findDeviceVolume() const
{
    try
    {
        for (const auto& volume : removableVolumesInMountPointOrder(platform.mounts))
            if (getSystemFile(juce::File(volume.root).getChildFile(deviceFolderName).getFullPathName()).existsAsFile())
                return volume;
    }
    catch (...)
    {
        logError("Something went wrong when trying to access Vantrelle Device");
    }
    return std::nullopt;
}

// An empty string means that no device was found; isDeviceConnected relies on this.
juce::String DeviceCommunication::findDeviceFolder() const
{
    const auto volume = findDeviceVolume();
    return volume ? juce::File(volume->root).getChildFile(deviceFolderName).getFullPathName() : juce::String();
}

bool DeviceCommunication::isDeviceConnected() const
{
    return findDeviceFolder().isNotEmpty();
}

// Ends in a slash so that a file name can be appended directly. Check the connection first:
// without a device the result is just "/".
juce::String DeviceCommunication::getDeviceFolderPath() const
{
    return findDeviceFolder() + "/";
}

juce::File DeviceCommunication::getSystemFile(const juce::String& folder) const
{
    return juce::File(folder + "/" + systemFileName);
}

// Reads the file afresh on each call. No device, an unreadable file, malformed XML, a missing
// element and a missing attribute all give an empty string, so callers cannot tell them apart.
juce::String DeviceCommunication::getProductInformation(const juce::String& attribute) const
{
    const auto folder = findDeviceFolder();
    if (folder.isEmpty())
        return {};
    const auto systemFile = getSystemFile(folder);
    juce::FileInputStream stream(systemFile);
    if (!systemFile.existsAsFile() || !stream.openedOk())
        return {};
    const auto document = juce::parseXML(stream.readEntireStreamAsString());
    const auto* information = document != nullptr ? document->getChildByName("PRODUCTINFORMATION") : nullptr;
    return information != nullptr ? information->getStringAttribute(attribute) : juce::String();
}

juce::String DeviceCommunication::getEditorCompatibleFlag() const
{
    return getProductInformation("EDITOR_COMPATIBLE_FLAG");
}

juce::String DeviceCommunication::getFirmwareVersion() const
{
    return getProductInformation("SWVERSION");
}

juce::String DeviceCommunication::getSerialNumber() const
{
    return getProductInformation("SERIALNUMBER");
}

juce::String DeviceCommunication::getRequiredCompatibleFlag() const
{
    return requiredCompatibleFlag;
}

juce::String DeviceCommunication::getSavedFirmwareVersion() const
{
    return savedFirmwareVersion;
}

// Flags compare by their leading decimal digits, so "2", "02" and "002" are one generation.
bool DeviceCommunication::isDeviceCompatible() const
{
    if (!isDeviceConnected())
        throw ConnectionErrorException(__FILE__, __LINE__).format("%s", "Device not connected, should never happen");
    // Text without leading digits counts as 0, and so does a flag that could not be read.
    if (getEditorCompatibleFlag().getIntValue() != requiredCompatibleFlag.getIntValue())
        return false;
    if (getFirmwareVersion() == "0")
        return false;
    // The versions must be equal, so a newer database is refused just like an older one.
    return DatabaseFile::getVersion(getDeviceFolderPath() + "music.db") == MusicSchema::currentVersion;
}

// Ignores the paths and looks for the device again. A mount counts as a return only after the
// device was seen to leave, so its first connection does not set the flag.
void DeviceCommunication::volumeMounted(const juce::StringArray&)
{
    if (deviceLeft && isDeviceConnected())
        deviceReturned = true;
}

void DeviceCommunication::volumeUnmounted(const juce::StringArray&)
{
    // Unmounting some other volume changes nothing while the device can still be found.
    if (!isDeviceConnected())
        deviceLeft = true;
}
