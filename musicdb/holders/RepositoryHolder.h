#pragma once

#include "foundation/signals/ScopedConnection.h"
#include "musicdb/holders/DeviceLocation.h"
#include "musicdb/repository/MusicRepository.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <mutex>

// Owns the computer library's repository (opened on first use, then the current repository) and,
// while the device is connected, the device library's. Every repository is flushed before it is
// deleted, so no library change is lost at exit or when the device goes. Each library sorts with the
// collation of the locale that localisation::getCurrentLocaleName gives when it opens. A computer
// library that cannot be opened is reported in a message box before the failure goes on to the
// caller. A library of another schema version goes to the upgrade hook first, which the application
// frame sets: the upgrade shows dialogs and converts mixes, neither of which this layer may reach.
class RepositoryHolder : public juce::DeletedAtShutdown
{
public:
    static MusicRepository* getComputerRepository();
    static bool hasComputerRepository();
    // Throws DatabaseErrorException without a connected device or when its database is not current.
    static MusicRepository* getDeviceRepository();
    // Whether the device library is open now.
    static bool hasDeviceRepository();
    static void flushDeviceRepository();
    static void closeDeviceRepository();

    static juce::String getComputerMusicDbPath();
    // The registered device location's folder (ending with "/"); "/" alone while no device is connected.
    static juce::String getDeviceFolderPath();
    // getDeviceFolderPath followed by "music.db".
    static juce::String getDeviceMusicDbPath();

    static void setDeviceLocation(const IDeviceLocation* device);

    // Brings the library at path to the current schema version, or refuses it; deviceFolder (ending with
    // a separator) for the device library only. Runs on the message thread with the holder locked.
    using UpgradeHook = std::function<void(const juce::String& path, const juce::String& deviceFolder, bool isDevice)>;
    static void setUpgradeHook(UpgradeHook hook);
    // Message thread: runs the hook on a connected device's library that is not current; true when
    // the library is current afterwards. False without a hook.
    static bool upgradeDeviceRepository();

    // Called with the open device library before each flush and close of it (not when the holder is
    // deleted at exit); the device link above this layer sets it at start-up. A flush or close asked
    // for while the hook runs (from a message loop inside it) waits until the hook has returned, and
    // the hook is not run again for it.
    using DeviceFlushHook = std::function<void(MusicRepository& device)>;
    static void setDeviceFlushHook(DeviceFlushHook hook);

    ~RepositoryHolder() override;

    JUCE_DECLARE_SINGLETON(RepositoryHolder, false)

private:
    RepositoryHolder() = default;

    // The hook, then the flush and, when asked for (now or while the hook ran), the close.
    void finishDevice(bool close);
    void flushAndCloseDevice(bool close);

    std::recursive_mutex mutex;
    std::unique_ptr<MusicRepository> computer;
    lite::signals::ScopedConnection computerRebase; // returning volumes take back their tracks
    std::unique_ptr<MusicRepository> device;
    const IDeviceLocation* deviceLocation = nullptr;
    UpgradeHook upgradeHook;
    DeviceFlushHook deviceFlushHook;
    bool deviceHookRunning = false;
    bool postponedFlush = false;
    bool postponedClose = false;
};
