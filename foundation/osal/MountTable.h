#pragma once

#include "foundation/osal/DriveKind.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace osal
{
// A mounted file system: its mount point, the UUID of the file system on it (empty when the
// file system has none, such as tmpfs or a network share), its type ("ext4", "proc", ...), the kind
// of drive it stands on and its source (the device node, such as "/dev/sdb1", for a disk).
struct MountedVolume
{
    juce::String root;
    juce::String filesystemUuid;
    juce::String filesystemType = {};
    DriveKind driveKind = DriveKind::fixed;
    juce::String source = {};
};

// The machine's mount table; tests give their own, with folders as volumes.
class IMountTable
{
public:
    virtual ~IMountTable() = default;
    virtual std::vector<MountedVolume> getMountedVolumes() const = 0;
};

// The mount table the program follows: "/proc/self/mountinfo", unless VANTRELLE_TEST_MOUNT_TABLE names
// a plain file in its format. The variable is for tests only: it lets a test mount and unmount folders
// for the whole running program by editing that file. Every reader of the table starts from this path.
inline constexpr char processMountTable[] = "/proc/self/mountinfo";
std::string mountTablePath();

// The mount table of this process (mountTablePath(), or a file in its format), each mount's
// file-system UUID found among the device nodes that /dev/disk/by-uuid names and its drive kind
// told by findDriveKind.
class ProcMountTable : public IMountTable
{
public:
    explicit ProcMountTable(std::string mountInfoPath = mountTablePath());
    std::vector<MountedVolume> getMountedVolumes() const override;

private:
    std::string mountInfoPath;
};
} // namespace osal
