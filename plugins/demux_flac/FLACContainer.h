#pragma once

#include "plugins/common/ContainerPluginBase.h"
#include "plugins/demux_flac/FlacInstance.h"

namespace quellor
{
extern const ContainerDescription flacDescription;

// The native FLAC container: reads STREAMINFO, the seek table and the Vorbis comments, indexes the
// frames and hands the FLAC decoder "fLaC" and the metadata blocks as its codec description.
class FLACContainer : public ContainerPluginBase<FlacInstance, flacDescription>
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
