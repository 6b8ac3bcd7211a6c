#pragma once

#include "musicdb/discid/MountTable.h"

// The mount table of this process (/proc/self/mountinfo), each mount's file-system UUID found among
// the device nodes that /dev/disk/by-uuid names.
class ProcMountTable : public IMountTable
{
public:
    std::vector<MountedVolume> getMountedVolumes() const override;
};
