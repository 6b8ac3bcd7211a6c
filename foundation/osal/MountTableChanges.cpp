#include "foundation/osal/MountTableChanges.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace
{
int openOrThrow(int descriptor, const char* what)
{
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return descriptor;
}

// Watches the plain file's folder rather than the file: a table replaced by renaming a new file over it
// (as juce::File::replaceWithText does) keeps being followed.
int watchPlainFile(const std::filesystem::path& file)
{
    const int notifications = openOrThrow(inotify_init1(IN_CLOEXEC | IN_NONBLOCK), "inotify");
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (inotify_add_watch(notifications, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) < 0)
    {
        const int failure = errno;
        close(notifications);
        throw std::system_error(failure, std::generic_category(), file.string());
    }
    return notifications;
}
} // namespace

namespace osal
{
ProcMountTableChanges::ProcMountTableChanges(const std::string& mountInfoPath)
{
    if (mountInfoPath == processMountTable)
    {
        watched = openOrThrow(open(processMountTable, O_RDONLY | O_CLOEXEC), processMountTable);
        watchedEvents = POLLPRI;
    }
    else
    {
        plainFileName = std::filesystem::path(mountInfoPath).filename().string();
        watched = watchPlainFile(mountInfoPath);
        watchedEvents = POLLIN;
    }
    try
    {
        wakeUp = openOrThrow(eventfd(0, EFD_CLOEXEC), "eventfd");
    }
    catch (...)
    {
        close(watched);
        throw;
    }
}

ProcMountTableChanges::~ProcMountTableChanges()
{
    close(wakeUp);
    close(watched);
}

// The kernel sets POLLPRI (with POLLERR) once per change of its table since the last poll; the file
// is always readable, so POLLIN says nothing there. A wake-up stays pending until a wait sees it.
IMountTableChanges::Wait ProcMountTableChanges::waitForChange()
{
    for (;;)
    {
        pollfd watchedFiles[2] = {{watched, watchedEvents, 0}, {wakeUp, POLLIN, 0}};
        if (poll(watchedFiles, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        if ((watchedFiles[1].revents & POLLIN) != 0)
        {
            std::uint64_t count;
            if (read(wakeUp, &count, sizeof count) < 0 && errno != EAGAIN)
                throw std::system_error(errno, std::generic_category(), "eventfd");
            return Wait::woken;
        }
        if ((watchedFiles[0].revents & (POLLPRI | POLLERR | POLLIN)) != 0 && tableChanged())
            return Wait::changed;
    }
}

// For the kernel's table the poll itself is the news; for a plain file, only the events that name it
// among those of its folder, all read here so that the next poll waits for new ones.
bool ProcMountTableChanges::tableChanged()
{
    if (plainFileName.empty())
        return true;
    bool namesTable = false;
    alignas(inotify_event) char events[4096];
    for (ssize_t length; (length = read(watched, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            namesTable = namesTable || (event->len > 0 && plainFileName == event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    return namesTable;
}

void ProcMountTableChanges::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeUp, &one, sizeof one);
}
} // namespace osal
