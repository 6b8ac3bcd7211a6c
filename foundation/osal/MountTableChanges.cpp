#include "foundation/osal/MountTableChanges.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace
{
int openOrThrow(int descriptor, const char* what)
{
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return descriptor;
}
} // namespace

namespace osal
{
ProcMountTableChanges::ProcMountTableChanges()
    : mountInfo(openOrThrow(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC), "/proc/self/mountinfo"))
{
    try
    {
        wakeUp = openOrThrow(eventfd(0, EFD_CLOEXEC), "eventfd");
    }
    catch (...)
    {
        close(mountInfo);
        throw;
    }
}

ProcMountTableChanges::~ProcMountTableChanges()
{
    close(wakeUp);
    close(mountInfo);
}

// The kernel sets POLLPRI (with POLLERR) once per change of the table since the last poll; the file
// is always readable, so POLLIN says nothing. A wake-up stays pending until a wait sees it.
IMountTableChanges::Wait ProcMountTableChanges::waitForChange()
{
    for (;;)
    {
        pollfd watched[2] = {{mountInfo, POLLPRI, 0}, {wakeUp, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        if ((watched[1].revents & POLLIN) != 0)
        {
            std::uint64_t count;
            if (read(wakeUp, &count, sizeof count) < 0 && errno != EAGAIN)
                throw std::system_error(errno, std::generic_category(), "eventfd");
            return Wait::woken;
        }
        if ((watched[0].revents & (POLLPRI | POLLERR)) != 0)
            return Wait::changed;
    }
}

void ProcMountTableChanges::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeUp, &one, sizeof one);
}
} // namespace osal
