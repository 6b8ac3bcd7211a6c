/*
 * Joins the machine's mount table to a VolumeWatcher, and turns a std::system_error while starting
 * into a log entry and null, so callers must accept null.
 */
#include "foundation/volumes/MachineVolumeWatcher.h"

#include "foundation/logging/Logger.h"

#include <system_error>

namespace volumes
{
MachineVolumeWatcher::MachineVolumeWatcher() : watcher(table, changes)
{
}

std::unique_ptr<MachineVolumeWatcher> startWatchingVolumes()
{
    try
    {
        return std::make_unique<MachineVolumeWatcher>();
    }
    catch (const std::system_error& error)
    {
        logError(juce::String("Volume changes are not followed: ") + error.what());
        return nullptr;
    }
}
} // namespace volumes
