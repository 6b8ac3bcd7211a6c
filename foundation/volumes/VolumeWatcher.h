#pragma once

#include "foundation/osal/MountTable.h"
#include "foundation/osal/MountTableChanges.h"

#include <atomic>
#include <thread>

namespace volumes
{
// Follows the mount table on a thread of its own: after each change it compares the file-system roots
// with the last ones and posts the roots that arrived to FileSystemVolumeChangeListener::
// callVolumeMounted and those that left to callVolumeUnmounted, both on the message thread.
//
//     osal::ProcMountTable table;
//     osal::ProcMountTableChanges changes;
//     volumes::VolumeWatcher watcher(table, changes); // watches until destroyed
class VolumeWatcher
{
public:
    // Reads the table before returning, so changes from then on are reported.
    VolumeWatcher(const osal::IMountTable& table, osal::IMountTableChanges& changes);
    // Wakes the thread and waits for it to end.
    ~VolumeWatcher();

    VolumeWatcher(const VolumeWatcher&) = delete;
    VolumeWatcher& operator=(const VolumeWatcher&) = delete;

private:
    void watch();
    void reportChanges();

    const osal::IMountTable& table;
    osal::IMountTableChanges& changes;
    juce::StringArray lastRoots;
    std::atomic<bool> stopping{false};
    std::thread thread;
};
} // namespace volumes
