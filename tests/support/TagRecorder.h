#pragma once

#include "plugins/common/ITag.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

// A tag sink that keeps each tag as "<encoding>:<key>=<value>".
class TagRecorder : public quellor::ITag
{
public:
    void setTagByName(const char* name, int nameLength, int encoding, const void* data, int dataLength) override
    {
        tags.push_back(std::to_string(encoding) + ":" + std::string(name, std::size_t(nameLength)) + "=" +
                       std::string(static_cast<const char*>(data), std::size_t(dataLength)));
    }
    // By id as "<encoding>:<id>=<value>", the value up to its terminating zero.
    void setTag(std::uint32_t id, int encoding, const void* data, int dataLength) override
    {
        const char key[] = {char(id), char(id >> 8), char(id >> 16), char(id >> 24)};
        const auto* text = static_cast<const char*>(data);
        tags.push_back(std::to_string(encoding) + ":" + std::string(key, 4) + "=" +
                       std::string(text, strnlen(text, std::size_t(dataLength))));
    }

    std::vector<std::string> tags;
};

// The text of a plug-in's log call, as a host that kept it would see it.
inline std::wstring formatPluginLog(const wchar_t* format, va_list arguments)
{
    wchar_t text[512];
    std::vswprintf(text, std::size(text), format, arguments);
    return text;
}
