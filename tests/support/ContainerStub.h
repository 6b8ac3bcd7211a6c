#pragma once

#include "plugins/common/ContainerPlugin.h"

// A container plug-in whose slots do nothing, for decoder tests that script only the few slots a
// decoder calls (getFormat, seek, read).
class ContainerStub : public quellor::ContainerPlugin
{
public:
    int getInfo(quellor::ContainerInfo*) override { return 0; }
    void* open(quellor::AudioPluginManagerInterface*, quellor::SeekableReadInterface*, quellor::ITag*) override
    {
        return nullptr;
    }
    void close(void*) override {}
    int getStreamCount(quellor::AudioPluginManagerInterface*, void*, quellor::ITag*) override { return 1; }
    int prepareStream(quellor::AudioPluginManagerInterface*, void*, int, bool) override { return 1; }
    quellor::DecoderPlugin* createDecoder(quellor::AudioPluginManagerInterface*, void*, int, void**) override
    {
        return nullptr;
    }
    void getByteRange(void*, std::int64_t, std::int64_t, std::uint64_t*, std::uint64_t*) override {}
};
