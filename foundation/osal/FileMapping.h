#pragma once

#include <cstdint>
#include <string>

namespace osal
{
// A read-only view of a whole existing file, shared with other readers. Opening never creates the
// file. Throws std::exception (without text) when the file cannot be opened or mapped; an empty file
// cannot be mapped either.
class FileMapping
{
public:
    explicit FileMapping(const std::string& path);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    const std::uint8_t* data() const { return view; }
    std::int64_t size() const { return length; }

private:
    const std::uint8_t* view = nullptr;
    std::int64_t length = 0;
};
} // namespace osal
