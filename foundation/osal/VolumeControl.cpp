/*
 * Keeps one record per handle and turns each request into a system call or a udisksctl run. The
 * path is chosen in open: a read-only volume gets a descriptor on its device, which allowRemoval
 * and eject use for drive ioctls, while any other has only its mount directory checked and is
 * ejected by detaching its loop device or powering off its drive. Since lock records the unmount
 * that dismount merely reports, it must come first.
 */
#include "foundation/osal/VolumeControl.h"

#include "foundation/osal/ProcessLauncher.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

namespace
{
bool isLoopDevice(const juce::String& source)
{
    return source.startsWith("/dev/loop");
}

bool runUdisks(const char* verb, const juce::String& device)
{
    return !device.isEmpty() && osal::runProgram({"udisksctl", verb, "--no-user-interaction", "-b", device.toStdString()}) == 0;
}

bool detachLoopDevice(const juce::String& device)
{
    const int descriptor = ::open(device.toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool detached = ioctl(descriptor, LOOP_CLR_FD, 0) == 0;
    ::close(descriptor);
    return detached;
}
} // namespace

namespace osal
{
SystemVolumeControl::~SystemVolumeControl()
{
    for (auto& [handle, open] : volumes)
        if (open.deviceDescriptor >= 0)
            ::close(open.deviceDescriptor);
}

SystemVolumeControl::OpenVolume* SystemVolumeControl::find(int handle)
{
    const auto found = volumes.find(handle);
    return found == volumes.end() ? nullptr : &found->second;
}

int SystemVolumeControl::open(const MountedVolume& volume, bool readOnly)
{
    OpenVolume opened{volume};
    if (readOnly)
    {
        // O_NONBLOCK lets an optical drive be opened even when it holds no readable disc.
        opened.deviceDescriptor = ::open(volume.source.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (opened.deviceDescriptor < 0)
        {
            lastError = errno;
            return invalidHandle;
        }
    }
    else if (!juce::File(volume.root).isDirectory())
    {
        lastError = ENOENT;
        return invalidHandle;
    }
    // Handles count up from 0 and are not reused, so one kept after close finds nothing instead of
    // another volume.
    volumes.emplace(nextHandle, opened);
    return nextHandle++;
}

bool SystemVolumeControl::lock(int handle)
{
    auto* open = find(handle);
    if (open == nullptr)
        return false;
    sync();
    // Flags of 0 ask for a plain unmount, which fails with EBUSY while files are open. Only EPERM
    // goes on to udisksctl, so a busy volume stays refused.
    if (umount2(open->volume.root.toRawUTF8(), 0) == 0)
        open->unmounted = true;
    else if (errno == EPERM)
        open->unmounted = runUdisks("unmount", open->volume.source);
    return open->unmounted;
}

bool SystemVolumeControl::dismount(int handle)
{
    const auto* open = find(handle);
    return open != nullptr && open->unmounted;
}

bool SystemVolumeControl::allowRemoval(int handle)
{
    const auto* open = find(handle);
    if (open == nullptr)
        return false;
    return open->deviceDescriptor < 0 || ioctl(open->deviceDescriptor, CDROM_LOCKDOOR, 0) == 0;
}

bool SystemVolumeControl::eject(int handle)
{
    const auto* open = find(handle);
    if (open == nullptr)
        return false;
    if (open->deviceDescriptor >= 0)
        return ioctl(open->deviceDescriptor, CDROMEJECT, 0) == 0;
    if (isLoopDevice(open->volume.source))
        return detachLoopDevice(open->volume.source);
    return runUdisks("power-off", open->volume.source);
}

bool SystemVolumeControl::close(int handle)
{
    const auto found = volumes.find(handle);
    if (found == volumes.end())
        return false;
    const bool closed = found->second.deviceDescriptor < 0 || ::close(found->second.deviceDescriptor) == 0;
    // The record goes even if closing failed: Linux has released the descriptor number by then,
    // and a second close could hit a file opened since.
    volumes.erase(found);
    return closed;
}
} // namespace osal
