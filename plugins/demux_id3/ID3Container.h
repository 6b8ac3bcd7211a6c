#pragma once

#include "plugins/common/ContainerPluginBase.h"
#include "plugins/demux_id3/Id3Instance.h"

namespace quellor
{
extern const ContainerDescription id3Description;

// The tagged audio container: reads an ID3v2 tag in front and APEv2, Lyrics3 and ID3v1 tags at
// the end, and opens the audio between them as a nested container through the host. Every later
// call goes to the nested container; a tags-only open reports the tags and yields no instance.
class ID3Container : public ContainerPluginBase<Id3Instance, id3Description>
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
    // The decoder reads the nested container directly: these do nothing.
    int seek(void* instance, std::int64_t frame, int preroll) override;
    int read(void* instance, void* buffer, unsigned size, bool onePacket) override;
};
} // namespace quellor
