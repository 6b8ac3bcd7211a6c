#pragma once

#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

// Mounts happen in a mount namespace of this test process's own, so nothing outside sees them and
// they end with the process.
inline bool enterPrivateMountNamespace()
{
    return getuid() == 0 && unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// An image laid out as the device, mounted through a loop device: vfat as the device has, ext2 where
// the kernel has no vfat.
inline bool mountDeviceImage(const juce::File& image, const juce::File& mountPoint)
{
    mountPoint.createDirectory();
    for (const auto& format : std::vector<std::vector<std::string>>{{"mkfs.vfat"}, {"mkfs.ext2", "-q", "-F"}})
    {
        image.deleteFile();
        image.create();
        std::filesystem::resize_file(image.getFullPathName().toStdString(), 8 << 20);
        auto arguments = format;
        arguments.push_back(image.getFullPathName().toStdString());
        if (runToolQuietly(arguments[0], {arguments.begin() + 1, arguments.end()})
            && runToolQuietly("mount", {"-o", "loop", image.getFullPathName().toStdString(),
                                        mountPoint.getFullPathName().toStdString()}))
            return true;
    }
    return false;
}
