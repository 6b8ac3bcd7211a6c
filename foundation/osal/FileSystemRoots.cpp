/*
 * Filters the mount table down to the places where user files can live, and tells whether a path
 * is a mount point right now. Both functions ask the table afresh on each call.
 */
#include "foundation/osal/FileSystemRoots.h"

#include <algorithm>
#include <array>

namespace
{
bool isVirtualFileSystem(const juce::String& type)
{
    static constexpr std::array<const char*, 21> virtualTypes{
        "proc",     "sysfs",     "cgroup",     "cgroup2",  "devpts",     "devtmpfs", "mqueue",     "debugfs",
        "tracefs",  "securityfs", "pstore",    "bpf",      "configfs",   "fusectl",  "hugetlbfs",  "autofs",
        "binfmt_misc", "efivarfs", "nsfs",     "rpc_pipefs", "selinuxfs"};
    return std::any_of(virtualTypes.begin(), virtualTypes.end(), [&](const char* virtualType) { return type == virtualType; });
}
} // namespace

namespace osal
{
juce::StringArray findFileSystemRoots(const IMountTable& mounts)
{
    // Starting with "/" keeps it first whatever the table's order; the table's own "/" entry is
    // then dropped as a duplicate, like a second mount on the same point.
    juce::StringArray roots("/");
    for (const auto& volume : mounts.getMountedVolumes())
        if (!isVirtualFileSystem(volume.filesystemType))
            roots.addIfNotAlreadyThere(volume.root);
    return roots;
}

bool isMountedRoot(const juce::String& root, const IMountTable& mounts)
{
    const auto volumes = mounts.getMountedVolumes();
    return std::any_of(volumes.begin(), volumes.end(), [&](const MountedVolume& volume) { return volume.root == root; });
}
} // namespace osal
