#pragma once

#include <boost/iostreams/categories.hpp>

#include <ios>

// A sink that keeps nothing and only counts the bytes written to it, into a total that the caller
// owns (the chain works on copies of its devices).
class BlobSizeSink
{
public:
    using char_type = char;
    using category = boost::iostreams::sink_tag;

    explicit BlobSizeSink(std::streamsize& total) : total(&total) {}

    std::streamsize write(const char*, std::streamsize count)
    {
        *total += count;
        return count;
    }

private:
    std::streamsize* total;
};
