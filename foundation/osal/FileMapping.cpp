/*
 * Maps a whole file into memory for reading: the constructor opens it, takes its size from fstat
 * and maps that many bytes, and the destructor unmaps the same range.
 */
#include "foundation/osal/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

namespace
{
// Closes the descriptor on every way out of the constructor: the mapping outlives it.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};
} // namespace

namespace osal
{
FileMapping::FileMapping(const std::string& path)
{
    const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat status{};
    if (file.fd < 0 || fstat(file.fd, &status) != 0)
        throw std::exception();
    void* mapped = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_SHARED, file.fd, 0);
    if (mapped == MAP_FAILED)
        throw std::exception();
    // Set only once mmap has succeeded: a constructor that throws never runs the destructor, so
    // munmap never sees MAP_FAILED.
    view = static_cast<const std::uint8_t*>(mapped);
    length = status.st_size;
}

FileMapping::~FileMapping()
{
    munmap(const_cast<std::uint8_t*>(view), static_cast<size_t>(length));
}
} // namespace osal
