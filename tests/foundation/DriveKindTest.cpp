/*
 * Checks how a mount's source and file system type, together with the kernel's block-device
 * folder, decide what kind of drive it is. A small imitation of that folder is built below the
 * home folder and passed in, so the results do not depend on the machine's own disks. Each case is
 * then looked up in it.
 */
#include "foundation/osal/DriveKind.h"

#include <gtest/gtest.h>

namespace
{
// A block-device folder laid out as the kernel's: entries are links into a devices tree, a
// partition's folder lies inside its disk's and carries a "partition" file.
juce::File makeSysfs()
{
    const auto root = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("sys");
    const auto devices = root.getChildFile("devices");
    const auto block = root.getChildFile("class/block");
    block.createDirectory();
    const auto disk = [&](const juce::String& path, const char* removable) {
        const auto folder = devices.getChildFile(path);
        folder.createDirectory();
        // The kernel ends such values with a newline, so the reader has to cope with it.
        folder.getChildFile("removable").replaceWithText(juce::String(removable) + "\n");
        // The link is named after the last part of the path, such as sda, while its target keeps
        // the bus in the path.
        folder.createSymbolicLink(block.getChildFile(folder.getFileName()), true);
        return folder;
    };
    // A partition gets no "removable" file; for sdb1 the answer lies one folder up, in sdb.
    const auto partition = [&](const juce::File& diskFolder, const juce::String& name) {
        const auto folder = diskFolder.getChildFile(name);
        folder.createDirectory();
        folder.getChildFile("partition").replaceWithText("1\n");
        folder.createSymbolicLink(block.getChildFile(name), true);
    };
    partition(disk("pci0000:00/ata1/block/sda", "0"), "sda1");
    partition(disk("pci0000:00/mmc/block/sdb", "1"), "sdb1");
    // Here the usb2 part of the link's target is the sole sign that the disk can be unplugged.
    partition(disk("pci0000:00/usb2/2-1/block/sdc", "0"), "sdc1");
    disk("virtual/block/loop0", "0");
    return block;
}
} // namespace

TEST(DriveKind, TellsDrivesApartBySourceTypeAndSysfs)
{
    const auto sysfs = makeSysfs();
    struct Case
    {
        const char* source;
        const char* type;
        osal::DriveKind kind;
    };
    // sr0 and nvme9n1 have no entry in the folder built above, so their kinds must come from the
    // source and type or from the default. For "none" with ramfs the source says nothing and the
    // type decides; overlay matches no special kind and counts as fixed.
    const Case cases[] = {
        {"/dev/sda1", "ext4", osal::DriveKind::fixed},
        {"/dev/sdb1", "vfat", osal::DriveKind::removable}, // the disk says removable
        {"/dev/sdb", "vfat", osal::DriveKind::removable},
        {"/dev/sdc1", "vfat", osal::DriveKind::removable}, // on a USB bus, though "removable" is 0
        {"/dev/loop0", "ext2", osal::DriveKind::fixed},
        {"/dev/sr0", "iso9660", osal::DriveKind::optical},
        {"/dev/nvme9n1", "ext4", osal::DriveKind::fixed}, // not in sysfs
        {"server:/export", "nfs4", osal::DriveKind::network},
        {"//server/share", "cifs", osal::DriveKind::network},
        {"me@host:/music", "fuse.sshfs", osal::DriveKind::network},
        {"tmpfs", "tmpfs", osal::DriveKind::ram},
        {"none", "ramfs", osal::DriveKind::ram},
        {"overlay", "overlay", osal::DriveKind::fixed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(osal::findDriveKind(c.source, c.type, sysfs), c.kind) << c.source << " " << c.type;
}
