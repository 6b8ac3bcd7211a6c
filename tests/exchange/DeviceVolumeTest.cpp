/*
 * Runs the device link against a real file system mounted from an image, with the system's own
 * mount table and volume control in place of recorded ones. The volume is first found and judged
 * compatible, then refused ejection while a file on it is open, and ejected once that file is
 * closed. The kernel's mount list confirms both outcomes independently of the link. The test is
 * skipped where mounting is not possible.
 */
#include "exchange/device/DeviceCommunication.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/exchange/support/LoopVolume.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace
{
// The system's mount table, with the test's loop volume counted as removable: loop devices report
// "removable" 0, as a fixed disk does.
class LoopAsRemovableTable : public osal::IMountTable
{
public:
    explicit LoopAsRemovableTable(juce::String root) : loopRoot(std::move(root)) {}

    std::vector<osal::MountedVolume> getMountedVolumes() const override
    {
        auto volumes = system.getMountedVolumes();
        for (auto& volume : volumes)
            if (volume.root == loopRoot)
                volume.driveKind = osal::DriveKind::removable;
        return volumes;
    }

private:
    osal::ProcMountTable system;
    juce::String loopRoot;
};

bool isInMountInfo(const juce::String& mountPoint)
{
    // The spaces on both sides match a whole field, so "/home/device" is not found in
    // "/home/device2".
    return juce::File("/proc/self/mountinfo").loadFileAsString().contains(" " + mountPoint + " ");
}

TEST(DeviceVolume, ARealLoopVolumeIsFoundRefusedWhileBusyAndEjectedWhenFree)
{
    // Must come before the mount, which then stays out of the system's own mount namespace.
    if (!enterPrivateMountNamespace())
        GTEST_SKIP() << "mounting needs root in a mount namespace of its own";
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto mountPoint = home.getChildFile("device");
    if (!mountDeviceImage(home.getChildFile("device.img"), mountPoint))
        GTEST_SKIP() << "no loop device or file system to mount";
    const auto folder = mountPoint.getChildFile(".Vantrelle");
    // Made after mounting, so that it lies on the volume; a folder made earlier would be hidden
    // beneath the mount.
    folder.createDirectory();
    folder.getChildFile("system.xml")
        .replaceWithText("<SYSTEM><PRODUCTINFORMATION EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"1.20\"/></SYSTEM>");

    const LoopAsRemovableTable mounts(mountPoint.getFullPathName());
    osal::SystemVolumeControl control;
    int sleeps = 0;
    // The wait is replaced by a counter, so 20 refused tries take no real waiting time.
    DeviceCommunication link({mounts, control, [&](int) { ++sleeps; }});
    EXPECT_EQ(link.findDeviceFolder(), folder.getFullPathName());
    EXPECT_TRUE(link.isDeviceCompatible());

    {
        // An open file keeps the volume busy. It is closed at the end of this block, which must
        // come before the second ejection.
        juce::FileOutputStream busy(folder.getChildFile("open.dat"));
        ASSERT_TRUE(busy.openedOk());
        EXPECT_FALSE(link.ejectDevice());
        EXPECT_EQ(sleeps, 20);
        EXPECT_TRUE(isInMountInfo(mountPoint.getFullPathName()));
    }

    EXPECT_TRUE(link.ejectDevice());
    EXPECT_FALSE(isInMountInfo(mountPoint.getFullPathName()));
    EXPECT_FALSE(link.isDeviceConnected());
    RepositoryHolder::deleteInstance();
}
} // namespace
