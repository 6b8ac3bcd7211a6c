/*
 * Replaces a file in one step: the bytes go to a sibling with mode 0600, which is renamed over the
 * target only after the writing, the sync and the close have all succeeded.
 */
#include "foundation/osal/PrivateFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace osal
{
namespace
{
bool writeAll(int descriptor, const char* bytes, size_t size)
{
    while (size > 0)
    {
        // write may take fewer bytes than asked: if it takes 60 of 100, the next round offers the
        // remaining 40.
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
} // namespace

bool writePrivateFile(const juce::File& file, const void* bytes, size_t size)
{
    if (!file.getParentDirectory().createDirectory())
        return false;
    const juce::File temporary = file.getSiblingFile(file.getFileName() + ".new");
    const std::string temporaryPath = temporary.getFullPathName().toStdString();
    ::unlink(temporaryPath.c_str());
    // O_EXCL: a file planted at the temporary path (a link elsewhere) is never written through.
    const int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return false;
    // fchmod sets exactly 0600 whatever the umask did to the mode given to open. fsync comes
    // before the rename, so that a crash does not leave the final name on unwritten content.
    const bool written = ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0
                         && writeAll(descriptor, static_cast<const char*>(bytes), size) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (written && closed && std::rename(temporaryPath.c_str(), file.getFullPathName().toRawUTF8()) == 0)
        return true;
    ::unlink(temporaryPath.c_str());
    return false;
}
} // namespace osal
