#pragma once

#include "plugins/common/StreamFormat.h"

#include <cstdint>

namespace quellor
{
class AudioPluginManagerInterface;
class DecoderPlugin;
class ITag;
class SeekableReadInterface;

// What a container module tells the host about itself. All texts are static data of the module.
struct ContainerInfo
{
    int reserved; // never written by the containers; the host zeroes it
    const wchar_t* description;
    const wchar_t* shortName;
    const wchar_t* noticeText;
    const wchar_t* const* extensions; // lower case, without dot
    int extensionCount;
};

// Probe flags returned by getInfo: which of the host's three probing passes tries the container.
constexpr int probeFirstPass = 1;
constexpr int probeSecondPass = 2;

// A container module's one plug-in object: recognises a file format, reports its tags and delivers
// the raw payload of its audio stream. Per-file state lives in the opaque instance. Slot order is
// part of the binary interface; no exception leaves any slot.
class ContainerPlugin
{
public:
    virtual ~ContainerPlugin() = default;
    // Fills info when it is not null; returns the probe flags in either case.
    virtual int getInfo(ContainerInfo* info) = 0;
    // Tests the signature at the reader's position; reports tags during the call. The reader is
    // borrowed until close. Null: not this format or unusable.
    virtual void* open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags) = 0;
    virtual void close(void* instance) = 0;
    // 0 when the file is unusable.
    virtual int getStreamCount(AudioPluginManagerInterface* host, void* instance, ITag* tags) = 0;
    // 1 ready, 0 call again (a bounded amount of scanning was done), -1 failure.
    virtual int prepareStream(AudioPluginManagerInterface* host, void* instance, int stream, bool exact) = 0;
    // Selects the stream and binds it to a decoder through host->findDecoder.
    virtual DecoderPlugin* createDecoder(AudioPluginManagerInterface* host, void* instance, int stream,
                                         void** decoderInstance) = 0;
    virtual void getFormat(void* instance, StreamFormat* format) = 0;
    // Byte span holding the given frames; either output may be null.
    virtual void getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount,
                              std::uint64_t* startByte, std::uint64_t* endByte) = 0;
    // Moves to the packet holding the frame, preroll packets earlier where possible; returns the
    // frames the decoder must drop to arrive at the frame.
    virtual int seek(void* instance, std::int64_t frame, int preroll) = 0;
    // Payload bytes from the current position; with onePacket at most one packet.
    virtual int read(void* instance, void* buffer, unsigned size, bool onePacket) = 0;
};
} // namespace quellor
