/*
 * Sets the hidden bit through ioctls on an open descriptor, once fstatfs has shown that the file
 * lies on a FAT volume.
 */
#include "foundation/osal/HiddenAttribute.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>

namespace osal
{
bool setHiddenAttribute(const juce::File& file)
{
    const int descriptor = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct statfs system{};
    bool done = true;
    if (::fstatfs(descriptor, &system) == 0 && system.f_type == MSDOS_SUPER_MAGIC)
    {
        std::uint32_t attributes = 0;
        // The set call replaces all attributes at once, so the current ones are read first and
        // kept.
        done = ::ioctl(descriptor, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
        attributes |= ATTR_HIDDEN;
        done = done && ::ioctl(descriptor, FAT_IOCTL_SET_ATTRIBUTES, &attributes) == 0;
    }
    ::close(descriptor);
    return done;
}
} // namespace osal
