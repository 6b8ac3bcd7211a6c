#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/DecoderPlugin.h"
#include "tests/support/TagRecorder.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// A plug-in host for module tests: keeps every log line and the last codec description, and binds
// it to the given decoder when there is one.
class RecordingHost : public quellor::AudioPluginManagerInterface
{
public:
    explicit RecordingHost(quellor::DecoderPlugin* decoder = nullptr) : decoder(decoder) {}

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
    quellor::DecoderPlugin* findDecoder(quellor::ContainerPlugin* container, void* containerInstance, const char* codec,
                                        unsigned length, void** decoderInstance) override
    {
        description.assign(codec, codec + length);
        if (decoder == nullptr)
            return nullptr;
        *decoderInstance = decoder->create(this, container, containerInstance, codec, length);
        return *decoderInstance != nullptr ? decoder : nullptr;
    }

    quellor::DecoderPlugin* decoder;
    std::vector<std::wstring> lines;
    std::vector<std::uint8_t> description;
};
