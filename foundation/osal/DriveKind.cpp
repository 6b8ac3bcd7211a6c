/*
 * Classifies a mount by a chain of tests in which the first match wins: file-system type, then
 * source path, then sysfs. Sysfs is consulted only for a /dev/ source whose device name does not
 * start with "sr".
 */
#include "foundation/osal/DriveKind.h"

namespace
{
bool isNetworkFileSystem(const juce::String& type)
{
    static const juce::StringArray network{"nfs",      "nfs4",  "cifs",          "smb3",  "smbfs",
                                           "ncpfs",    "afs",   "9p",            "ceph",  "glusterfs",
                                           "fuse.sshfs", "sshfs", "fuse.davfs2", "davfs", "fuse.glusterfs"};
    return network.contains(type);
}

bool isRamFileSystem(const juce::String& type)
{
    return type == "tmpfs" || type == "ramfs";
}

bool isMarkedRemovable(const juce::File& blockFolder)
{
    // A missing file reads as empty text and so counts as not removable; trim() drops the newline
    // that ends the sysfs value.
    return blockFolder.getChildFile("removable").loadFileAsString().trim() == "1";
}

// A partition's sysfs folder lies inside its disk's, which carries the "removable" flag.
bool isRemovableBlockDevice(const juce::File& entry)
{
    // Entries in /sys/class/block are links into the device tree, and only the resolved path names
    // the bus and has the disk as a partition's parent folder.
    const auto device = entry.isSymbolicLink() ? entry.getLinkedTarget() : entry;
    // The bus is tested separately because a USB hard disk can report 0 in its "removable" file.
    if (device.getFullPathName().contains("/usb"))
        return true;
    if (isMarkedRemovable(device))
        return true;
    // For sdb1 the "partition" file exists, so the flag is read from the parent folder sdb; a
    // whole disk has no such file and its parent is not asked.
    return device.getChildFile("partition").existsAsFile() && isMarkedRemovable(device.getParentDirectory());
}
} // namespace

namespace osal
{
DriveKind findDriveKind(const juce::String& source, const juce::String& filesystemType, const juce::File& sysfsBlock)
{
    if (isNetworkFileSystem(filesystemType))
        return DriveKind::network;
    if (isRamFileSystem(filesystemType))
        return DriveKind::ram;
    if (!source.startsWith("/dev/"))
        return DriveKind::fixed;
    const auto deviceName = juce::File(source).getFileName();
    if (deviceName.startsWith("sr"))
        return DriveKind::optical;
    const auto entry = sysfsBlock.getChildFile(deviceName);
    // A source such as /dev/mapper/data, whose last part has no entry in the folder, counts as
    // fixed.
    return entry.exists() && isRemovableBlockDevice(entry) ? DriveKind::removable : DriveKind::fixed;
}
} // namespace osal
