#pragma once

#include "foundation/osal/MountTable.h"

namespace osal
{
// The roots of the file systems that can hold the user's files: the mount points of the table, once
// each and in table order, leaving out the kernel's virtual file systems (proc, sysfs, cgroup and the
// like). "/" is always the first.
juce::StringArray findFileSystemRoots(const IMountTable& mounts);

// True while root is a mount point of the table; an unmounted mount-point folder stays on disk, so
// the folder's existence says nothing.
bool isMountedRoot(const juce::String& root, const IMountTable& mounts);
} // namespace osal
