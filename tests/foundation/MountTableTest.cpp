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
