#pragma once

namespace quellor
{
class ContainerPlugin;
class DecoderPlugin;
class ITag;
class SeekableReadInterface;
struct ContainerHandle;

// The host side of the binary interface, called back by the plug-ins. Slot order is part of it.
class AudioPluginManagerInterface
{
public:
    virtual ~AudioPluginManagerInterface() = default;
    // A printf-style wide format (%ls for wide texts) and its arguments.
    virtual void log(const wchar_t* format, ...) = 0;
    // Probes reader with every container and fills handle with the first that accepts; with
    // buffered the host's block cache sits in front of the reader and the handle owns it.
    virtual bool openContainer(SeekableReadInterface* reader, ContainerHandle* handle, ITag* tags, bool buffered) = 0;
    virtual int getStreamCount(ContainerHandle* handle, ITag* tags) = 0;
    // The handle's prepareStream for stream 0.
    virtual int prepareStream(ContainerHandle* handle, bool exact) = 0;
    // The first decoder (in load order) whose create accepts; its instance goes to decoderInstance.
    virtual DecoderPlugin* findDecoder(ContainerPlugin* container, void* containerInstance, const char* codec,
                                       unsigned codecLength, void** decoderInstance) = 0;
};
} // namespace quellor
