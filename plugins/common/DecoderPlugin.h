#pragma once

#include "plugins/common/StreamFormat.h"

#include <cstdint>

namespace quellor
{
class AudioPluginManagerInterface;
class ContainerPlugin;

// Where decode writes: each pointer has a 32-bit slot per requested frame, holding float32 or
// left-justified int32 values as the output format's flags say. With right null both channels go
// to left, the second after the first, so left ends up holding the second channel.
struct DecodeTarget
{
    void* left;
    void* right;
};

// A decoder module's one plug-in object: turns a container's payload into samples. Slot order is
// part of the binary interface; no exception leaves any slot.
class DecoderPlugin
{
public:
    virtual ~DecoderPlugin() = default;
    virtual const wchar_t* getDescription() = 0;
    // Tests the codec description and binds a new instance to the container instance; null refuses.
    virtual void* create(AudioPluginManagerInterface* host, ContainerPlugin* container, void* containerInstance,
                         const char* codec, unsigned codecLength) = 0;
    virtual void destroy(void* instance) = 0;
    virtual void getOutputFormat(void* instance, StreamFormat* format) = 0;
    // Writes exactly frameCount frames from firstFrame; frames outside the stream are silence.
    // False reports a failed read or decode (the affected frames are silence).
    virtual bool decode(void* instance, DecodeTarget* channels, std::int64_t firstFrame, int frameCount) = 0;
};
} // namespace quellor
