#pragma once

#include "plugins/common/ITag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One tag as a sink received it: by id (its four characters) or by name, the encoding and the
// data bytes (UTF-16 little-endian for encoding 4).
struct ReportedTag
{
    std::string key;
    int encoding;
    std::string bytes;
    bool operator==(const ReportedTag&) const = default;
};

inline void PrintTo(const ReportedTag& tag, std::ostream* out)
{
    *out << "{" << tag.key << ", " << tag.encoding << ", \"";
    for (const char c : tag.bytes)
        if (c >= 32 && c < 127)
            *out << c;
        else
            *out << "\\x" << std::hex << (int(c) & 0xFF) << std::dec;
    *out << "\"}";
}

// A tag sink that keeps every tag in the order reported. UTF-16 data must end with a zero unit.
class TagLog : public quellor::ITag
{
public:
    void setTagByName(const char* name, int nameLength, int encoding, const void* data, int dataLength) override
    {
        record("name:" + std::string(name, std::size_t(nameLength)), encoding, data, dataLength);
    }
    void setTag(std::uint32_t id, int encoding, const void* data, int dataLength) override
    {
        std::string key;
        for (int i = 0; i < 4 && (id >> (8 * i) & 0xFF) != 0; ++i)
            key.push_back(char(id >> (8 * i)));
        record(key, encoding, data, dataLength);
    }

    std::vector<ReportedTag> tags;

private:
    void record(std::string key, int encoding, const void* data, int length)
    {
        const auto* bytes = static_cast<const char*>(data);
        const std::size_t size = std::size_t(length) * (encoding == quellor::tagEncodingUtf16 ? 2 : 1);
        if (encoding == quellor::tagEncodingUtf16)
        {
            EXPECT_TRUE(bytes[size] == 0 && bytes[size + 1] == 0) << key << " has no terminating zero unit";
        }
        tags.push_back({std::move(key), encoding, std::string(bytes, size)});
    }
};

// Text as little-endian UTF-16 bytes; the text is given as UTF-8.
std::string utf16le(const std::string& utf8);
// Text as Latin-1 bytes; the text is given as UTF-8.
std::string latin1(const std::string& utf8);
