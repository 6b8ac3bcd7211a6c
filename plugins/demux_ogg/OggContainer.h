#pragma once

#include "plugins/common/ContainerPluginBase.h"
#include "plugins/demux_ogg/OggInstance.h"

namespace quellor
{
extern const ContainerDescription oggDescription;

// The Ogg container: indexes the pages of each logical stream, reports the Vorbis comments and
// serves the payload page by page. No decoder of this system accepts an Ogg page as codec, so
// Ogg files give tags but no samples.
class OggContainer : public ContainerPluginBase<OggInstance, oggDescription>
{
public:
    void* open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags) override;
    int getStreamCount(AudioPluginManagerInterface* host, void* instance, ITag* tags) override;
    int prepareStream(AudioPluginManagerInterface* host, void* instance, int stream, bool exact) override;
    DecoderPlugin* createDecoder(AudioPluginManagerInterface* host, void* instance, int stream,
                                 void** decoderInstance) override;
    void getFormat(void* instance, StreamFormat* format) override;
    void getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount, std::uint64_t* startByte,
                      std::uint64_t* endByte) override;
    int seek(void* instance, std::int64_t frame, int preroll) override;
    int read(void* instance, void* buffer, unsigned size, bool onePacket) override;
};
} // namespace quellor
