#pragma once

#include <juce_core/juce_core.h>

namespace osal
{
// What kind of drive a volume stands on; only removable drives can carry the device.
enum class DriveKind
{
    fixed,
    removable,
    optical,
    network,
    ram
};

// The kind of the drive behind a mount, from its source ("/dev/sdb1", "server:/share", ...) and its
// file-system type. Block devices are looked up in the kernel's block-device folder (tests give their
// own): "sr*" is optical; a device whose sysfs "removable" is 1, or whose disk is, or that hangs off a
// USB bus, is removable; anything else is fixed.
DriveKind findDriveKind(const juce::String& source, const juce::String& filesystemType,
                        const juce::File& sysfsBlock = juce::File("/sys/class/block"));
} // namespace osal
