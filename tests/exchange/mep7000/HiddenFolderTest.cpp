/*
 * Exports to a real FAT volume on a loop device and reads the attributes back from its image with
 * mtools. The outer folder must carry the hidden attribute and the inner one must not. Where such
 * a volume can't be mounted, the test skips itself.
 */
#include "tests/exchange/mep7000/Mep7000Fixture.h"
#include "tests/exchange/support/LoopVolume.h"
#include "tests/support/ScopedEnvironmentVariable.h"

namespace
{
using Mep7000HiddenFolder = Mep7000Fixture;

TEST_F(Mep7000HiddenFolder, OnAFatVolumeThePlayersFolderIsHidden)
{
    if (!enterPrivateMountNamespace())
        GTEST_SKIP() << "mounting needs root in a mount namespace of its own";
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto image = home.getChildFile("dev.img"), mountPoint = home.getChildFile("fat");
    if (!mountDeviceImage(image, mountPoint) || !juce::File("/proc/self/mountinfo").loadFileAsString().contains(" vfat "))
        GTEST_SKIP() << "no FAT loop volume to mount";

    addTracks({{"/vrdb_tracks/a.mp3", "A", "", "", "", 0, 0, 1}});
    mep7000::exportDeviceLibrary(library, mountPoint, "en_US");
    EXPECT_TRUE(mep7000::getLibraryFolder(mountPoint).getChildFile("PDBL.DB").existsAsFile());
    // Unmounting first brings all written data into the image, which mattrib reads directly.
    ASSERT_TRUE(runToolQuietly("umount", {mountPoint.getFullPathName().toStdString()}));

    const ScopedEnvironmentVariable lenient("MTOOLS_SKIP_CHECK", "1");
    const auto pioneer = runTool("mattrib", {"-i", image.getFullPathName().toStdString(), "::/PIONEER"});
    const auto inner = runTool("mattrib", {"-i", image.getFullPathName().toStdString(), "::/PIONEER/LIBRARY"});
    // mattrib prints the attribute letters before the path, so the search for H stops at the "::"
    // that begins the path.
    EXPECT_NE(pioneer.substr(0, pioneer.find("::")).find('H'), std::string::npos) << pioneer;
    EXPECT_EQ(inner.substr(0, inner.find("::")).find('H'), std::string::npos) << inner;
}
} // namespace
