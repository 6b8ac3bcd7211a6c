#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"
#include "tests/support/TagRecorder.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// A host for a container tested on its own: keeps the log lines and the codec description that
// the container offers, and finds no decoder.
class RecordingHost : public quellor::AudioPluginManagerInterface
{
public:
    void log(const wchar_t* format, ...) override
    {
        va_list arguments;
        va_start(arguments, format);
        lines.push_back(formatPluginLog(format, arguments));
        va_end(arguments);
    }
    bool openContainer(quellor::SeekableReadInterface*, quellor::ContainerHandle*, quellor::ITag*, bool) override
    {
        return false;
    }
    int getStreamCount(quellor::ContainerHandle*, quellor::ITag*) override { return 0; }
    int prepareStream(quellor::ContainerHandle*, bool) override { return -1; }
    quellor::DecoderPlugin* findDecoder(quellor::ContainerPlugin*, void*, const char* codec, unsigned length,
                                        void**) override
    {
        description.assign(codec, codec + length);
        return nullptr;
    }

    std::vector<std::wstring> lines;
    std::vector<std::uint8_t> description;
};
