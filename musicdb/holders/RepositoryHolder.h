#pragma once

#include "foundation/signals/ScopedConnection.h"
#include "musicdb/holders/DeviceLocation.h"
#include "musicdb/repository/MusicRepository.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>

// Owns the computer library's repository (opened on first use, then the current repository) and,
// while the device is connected, the device library's. Every repository is flushed before it is
// deleted, so no library change is lost at exit or when the device goes. A computer library that
// cannot be opened is reported in a message box before the failure goes on to the caller.
class RepositoryHolder : public juce::DeletedAtShutdown
{
public:
    static MusicRepository* getComputerRepository();
    static bool hasComputerRepository();
    // Throws DatabaseErrorException without a connected device or when its database is not current.
    static MusicRepository* getDeviceRepository();
    static void flushDeviceRepository();
    static void closeDeviceRepository();

    static juce::String getComputerMusicDbPath();
    // The registered device location's folder (ending with "/"); "/" alone while no device is connected.
    static juce::String getDeviceFolderPath();
    // getDeviceFolderPath followed by "music.db".
    static juce::String getDeviceMusicDbPath();

    static void setDeviceLocation(const IDeviceLocation* device);

    ~RepositoryHolder() override;

    JUCE_DECLARE_SINGLETON(RepositoryHolder, false)

private:
    RepositoryHolder() = default;

    std::recursive_mutex mutex;
    std::unique_ptr<MusicRepository> computer;
    lite::signals::ScopedConnection computerRebase; // returning volumes take back their tracks
    std::unique_ptr<MusicRepository> device;
    const IDeviceLocation* deviceLocation = nullptr;
};
