/*
 * Reads the live mount table of this process and a written sample through osal::ProcMountTable,
 * and checks which mounts findFileSystemRoots and isMountedRoot accept as roots.
 */
#include "foundation/osal/FileSystemRoots.h"
#include "foundation/osal/MountTable.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(MountTable, ThisProcessHasTheRootMountAndUnescapedMountPoints)
{
    const auto volumes = osal::ProcMountTable().getMountedVolumes();
    EXPECT_TRUE(std::any_of(volumes.begin(), volumes.end(), [](const auto& volume) { return volume.root == "/"; }));
    for (const auto& volume : volumes)
    {
        EXPECT_TRUE(volume.root.startsWith("/")) << volume.root;
        EXPECT_FALSE(volume.root.contains("\\040")) << "mountinfo escapes must be decoded: " << volume.root;
    }
}

TEST(MountTable, RootsLeaveOutTheKernelsVirtualFileSystems)
{
    const auto mountInfo = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("mountinfo");
    // The optional fields before the lone dash vary from none to two here, so the file system type
    // can only be found by looking for the dash, not by counting columns.
    mountInfo.replaceWithText("22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
                              "23 1 0:22 / /sys rw,nosuid shared:7 - sysfs sysfs rw\n"
                              "24 23 0:23 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                              "25 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                              "26 25 8:17 / /media/usb\\040stick rw shared:30 master:2 - vfat /dev/sdb1 rw\n"
                              "27 25 8:33 / /mnt/music rw - ext4 /dev/sdc1 rw\n");
    const osal::ProcMountTable table(mountInfo.getFullPathName().toStdString());

    EXPECT_EQ(table.getMountedVolumes()[4].filesystemType, "vfat");
    // The proc, sysfs and cgroup2 lines drop out, the rest keep the order of the table, and \040
    // is decoded to a blank.
    EXPECT_EQ(osal::findFileSystemRoots(table), juce::StringArray("/", "/media/usb stick", "/mnt/music"));
    EXPECT_TRUE(osal::isMountedRoot("/mnt/music", table));
    // A folder that merely contains a mount point is not a root itself.
    EXPECT_FALSE(osal::isMountedRoot("/mnt", table));
}

TEST(MountTable, ThisMachinesRootsIncludeTheRootFolderAndLeaveOutProc)
{
    const osal::ProcMountTable table;
    // Makes sure /proc is mounted, or its absence from the roots would prove nothing. It also
    // shows that isMountedRoot accepts a virtual file system that findFileSystemRoots leaves out.
    ASSERT_TRUE(osal::isMountedRoot("/proc", table));
    const auto roots = osal::findFileSystemRoots(table);
    EXPECT_TRUE(roots.contains("/"));
    EXPECT_FALSE(roots.contains("/proc"));
}
