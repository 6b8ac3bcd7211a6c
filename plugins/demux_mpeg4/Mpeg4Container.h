#pragma once

#include "plugins/common/ContainerPluginBase.h"
#include "plugins/demux_mpeg4/Mpeg4Instance.h"

namespace quellor
{
extern const ContainerDescription mpeg4Description;

// The MPEG-4 container: the first complete sound track of 1024-frame samples, its sample tables
// and the metadata items. Its codec description is the track's sample entry, which no decoder of
// this system accepts, so MPEG-4 files give tags but no samples.
class Mpeg4Container : public ContainerPluginBase<Mpeg4Instance, mpeg4Description>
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
