/*
 * Opens, hands out, flushes and closes two library repositories kept by one singleton, one for the
 * computer and one for a connected device. The static methods work on its state under a recursive
 * mutex, so one may call another and a hook may call back on the same thread. Opening creates the
 * repository and loads its collation, after a look at the schema version. Flushing or closing the
 * device library goes through finishDevice, which runs the device hook first and holds back
 * requests made from inside it.
 */
#include "musicdb/holders/RepositoryHolder.h"

#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/errors/RelleException.h"
#include "foundation/files/DataFolders.h"
#include "foundation/logging/Logger.h"
#include "foundation/text/LocaleName.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/discid/DiscIdDictionary.h"

JUCE_IMPLEMENT_SINGLETON(RepositoryHolder)

namespace
{
constexpr int trackCacheLimit = 2000;
const char* const editorId = "Vantrelle Editor"; // the application name

// The callers delete the repository whatever happens here, so a std::exception is logged and goes
// no further; one that left the destructor would end the program.
void flushBeforeClosing(MusicRepository& repository)
{
    try
    {
        repository.flush();
    }
    catch (const std::exception&)
    {
        logError("Warning: failed to flush out DB changes!");
    }
}

// Titles and names sort as the user's language expects; the locale comes from the language the
// program shows.
std::unique_ptr<MusicRepository> openLibrary(const juce::String& path)
{
    auto repository = std::make_unique<MusicRepository>(path, MusicRepository::libraryFlags, trackCacheLimit, editorId);
    // Declared after repository, so that if loadCollation throws, the lock is released before the
    // repository it refers to is deleted.
    MusicRepository::WriteLock lock(*repository);
    repository->loadCollation(lock, localisation::getCurrentLocaleName());
    return repository;
}

void showConnectionFailure()
{
    showMessageBox(juce::translate("could_not_connect_to_music_db_title"),
                   juce::translate("could_not_connect_to_music_db_message"));
}
} // namespace

RepositoryHolder::~RepositoryHolder()
{
    if (computer != nullptr)
    {
        flushBeforeClosing(*computer);
        // Cut before the repository is deleted: the dictionary is a function static that lives on,
        // and a later volumeReturned would otherwise reach a deleted object.
        computerRebase.disconnect();
        // Another repository may have been made current since; that one stays.
        if (MusicRepository::getCurrent() == computer.get())
            MusicRepository::setCurrent(nullptr);
        computer.reset();
    }
    if (device != nullptr)
        flushBeforeClosing(*device);
    device.reset();
    clearSingletonInstance();
}

MusicRepository* RepositoryHolder::getComputerRepository()
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    if (holder.computer != nullptr)
        return holder.computer.get();
    const char* const failure = "RepositoryHolder::setCurrentRepository: Couldn't connect to music DB, probably corrupt!";
    try
    {
        const auto path = getComputerMusicDbPath();
        // A missing file skips the hook and goes straight to openLibrary.
        if (holder.upgradeHook && DatabaseFile::exists(path) && !DatabaseFile::isCurrentVersion(path))
            holder.upgradeHook(path, {}, false);
        // If openLibrary throws, computer stays null and the next call tries again.
        holder.computer = openLibrary(path);
        MusicRepository::setCurrent(holder.computer.get());
        holder.computerRebase = holder.computer->rebaseReturningVolumes(DiscIdDictionary::getInstance());
        return holder.computer.get();
    }
    catch (const std::exception& error)
    {
        logError(juce::String(failure) + " std::exception caught below!");
        logError(error.what());
        showConnectionFailure();
        throw;
    }
    catch (...)
    {
        // Without an upgrade hook, older and newer schema versions end here.
        logError(failure);
        showConnectionFailure();
        throw;
    }
}

bool RepositoryHolder::hasComputerRepository()
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    return holder.computer != nullptr;
}

MusicRepository* RepositoryHolder::getDeviceRepository()
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    // Tested on every call, even with the library already open, so a device that has gone is
    // refused while its repository still exists.
    if (holder.deviceLocation == nullptr || !holder.deviceLocation->isDeviceConnected())
        throw DatabaseErrorException(__FILE__, __LINE__).format("%s", "vantrelle_device_not_connected");
    if (holder.device == nullptr)
    {
        const juce::String path = getDeviceMusicDbPath();
        // Unlike the computer library, this one is not upgraded on opening;
        // upgradeDeviceRepository has to run beforehand.
        if (!DatabaseFile::isCurrentVersion(path))
            throw DatabaseErrorException(__FILE__, __LINE__).format("%s", "Not same version of database, should never enter here");
        holder.device = openLibrary(path);
    }
    return holder.device.get();
}

bool RepositoryHolder::hasDeviceRepository()
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    return holder.device != nullptr;
}

void RepositoryHolder::setUpgradeHook(UpgradeHook hook)
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    holder.upgradeHook = std::move(hook);
}

bool RepositoryHolder::upgradeDeviceRepository()
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    if (holder.deviceLocation == nullptr || !holder.deviceLocation->isDeviceConnected() || !holder.upgradeHook)
        return false;
    const juce::String path = getDeviceMusicDbPath();
    if (!DatabaseFile::isCurrentVersion(path))
        holder.upgradeHook(path, holder.deviceLocation->getDeviceFolderPath(), true);
    // Read from the file again, because the hook may have left the library as it was.
    return DatabaseFile::isCurrentVersion(path);
}

void RepositoryHolder::flushDeviceRepository()
{
    getInstance()->finishDevice(false);
}

void RepositoryHolder::closeDeviceRepository()
{
    getInstance()->finishDevice(true);
}

void RepositoryHolder::setDeviceFlushHook(DeviceFlushHook hook)
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    holder.deviceFlushHook = std::move(hook);
}

// A close asked for while a flush runs the hook sets both postponed flags and returns. Once the
// hook is back, close turns true, and the library is flushed once and deleted.
void RepositoryHolder::finishDevice(bool close)
{
    std::lock_guard guard(mutex);
    if (device == nullptr)
        return;
    // Only the thread that runs the hook can get here, since others wait on the mutex. Going on
    // would run the hook within itself, or delete the repository it is still using.
    if (deviceHookRunning)
    {
        postponedFlush = true;
        postponedClose = postponedClose || close;
        return;
    }
    if (deviceFlushHook)
    {
        deviceHookRunning = true;
        // Cleared before the hook starts, so that requests from an earlier run do not count for
        // this one.
        postponedFlush = postponedClose = false;
        try
        {
            deviceFlushHook(*device);
        }
        catch (...)
        {
            // What was asked for during the hook still happens; the hook's failure goes on.
            deviceHookRunning = false;
            // A postponed close sets postponedFlush too, so this flag alone tells whether anything
            // was asked for.
            if (postponedFlush)
                flushAndCloseDevice(postponedClose);
            throw;
        }
        deviceHookRunning = false;
        close = close || postponedClose;
    }
    flushAndCloseDevice(close);
}

void RepositoryHolder::flushAndCloseDevice(bool close)
{
    // A plain flush lets its exception reach the caller, as the repository stays open; a close
    // logs a std::exception and deletes the repository all the same.
    if (!close)
    {
        device->flush();
        return;
    }
    flushBeforeClosing(*device);
    device.reset();
}

juce::String RepositoryHolder::getComputerMusicDbPath()
{
    return getDataFolderFile("music.db");
}

juce::String RepositoryHolder::getDeviceFolderPath()
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    const bool connected = holder.deviceLocation != nullptr && holder.deviceLocation->isDeviceConnected();
    return connected ? holder.deviceLocation->getDeviceFolderPath() : juce::String("/");
}

juce::String RepositoryHolder::getDeviceMusicDbPath()
{
    // Gives "/music.db" without a connected device, which is why the methods here that open or
    // upgrade the library test the connection first.
    return getDeviceFolderPath() + "music.db";
}

void RepositoryHolder::setDeviceLocation(const IDeviceLocation* device)
{
    auto& holder = *getInstance();
    std::lock_guard guard(holder.mutex);
    // Only the pointer is kept: the location must stay alive while registered, and null withdraws
    // it.
    holder.deviceLocation = device;
}
