#pragma once

#include "plugins/common/ContainerPluginBase.h"
#include "plugins/demux_mp3/MP3Instance.h"

namespace quellor
{
extern const ContainerDescription mp3Description;

// Bare MPEG audio frame streams (MPEG 1, 2 and 2.5, layers I to III): finds where the frames
// begin, indexes the audio frames in slices, and serves them one frame per packet to the MPEG
// audio decoder. Tried last by the host, and only when a file is opened for decoding.
class MP3Container : public ContainerPluginBase<MP3Instance, mp3Description>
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
