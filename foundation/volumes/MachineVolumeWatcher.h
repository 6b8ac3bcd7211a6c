#pragma once

#include "foundation/osal/MountTable.h"
#include "foundation/osal/MountTableChanges.h"
#include "foundation/volumes/VolumeWatcher.h"

#include <memory>

namespace volumes
{
// The machine's own mount table, watched for as long as the object lives: volumes that arrive or
// leave reach every FileSystemVolumeChangeListener on the message thread.
class MachineVolumeWatcher
{
public:
    // Throws std::system_error when the mount table cannot be followed.
    MachineVolumeWatcher();

private:
    osal::ProcMountTable table;
    osal::ProcMountTableChanges changes;
    VolumeWatcher watcher;
};

// Starts watching the machine for the program's run; without a mount table to follow, the failure is
// logged and the program goes on without volume notifications (null).
std::unique_ptr<MachineVolumeWatcher> startWatchingVolumes();
} // namespace volumes
