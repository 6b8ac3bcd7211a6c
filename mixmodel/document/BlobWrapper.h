#pragma once

#include <boost/iostreams/categories.hpp>

#include <ios>

class DbBlob;

// An open database blob as a boost::iostreams device: reads come from the blob's read position and
// writes go to its write position. The blob must outlive the device and its copies.
class BlobWrapper
{
public:
    using char_type = char;
    using category = boost::iostreams::bidirectional_device_tag;

    explicit BlobWrapper(DbBlob& blob) : blob(&blob) {}

    // -1 at the blob's end.
    std::streamsize read(char* buffer, std::streamsize count);
    // Throws tl::DbErrorException when the bytes do not fit into the blob.
    std::streamsize write(const char* data, std::streamsize count);

private:
    DbBlob* blob;
};
