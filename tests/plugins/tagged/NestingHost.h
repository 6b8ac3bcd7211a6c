#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ContainerHandle.h"
#include "plugins/common/ContainerPlugin.h"

#include <functional>
#include <string>
#include <vector>

// A host for one container under test whose nested opens go to a stand-in for the MPEG audio
// frame container: it accepts a reader whose first 8192 bytes hold a frame chain and reports the
// chain's position as its format's first container-specific word, as that container does.
// Nesting is not bounded here, so a module's own bound shows.
class NestingHost : public quellor::AudioPluginManagerInterface
{
public:
    void log(const wchar_t* format, ...) override;
    bool openContainer(quellor::SeekableReadInterface* reader, quellor::ContainerHandle* handle, quellor::ITag* tags,
                       bool buffered) override;
    int getStreamCount(quellor::ContainerHandle* handle, quellor::ITag* tags) override;
    int prepareStream(quellor::ContainerHandle*, bool) override { return 1; }
    quellor::DecoderPlugin* findDecoder(quellor::ContainerPlugin*, void*, const char* codec, unsigned length,
                                        void**) override;

    // Tried before the stand-in, e.g. the container under test again for stacked tags.
    quellor::ContainerPlugin* nestedFirst = nullptr;
    std::vector<std::wstring> lines;
    std::string description; // the last codec description offered
    int opens = 0;
    int depth = 0;
    int deepest = 0;
};

// The stand-in's getByteRange answer, window-relative.
constexpr std::uint64_t nestedRangeStart = 10;
constexpr std::uint64_t nestedRangeEnd = 20;
