#pragma once

#include "plugins/common/PcmContainerBase.h"
#include "plugins/demux_wav/WavInstance.h"

namespace quellor
{
extern const ContainerDescription wavDescription;

// The RIFF WAVE container: integer and float PCM, A-law and mu-law data, with the tags of its
// LIST/INFO and "cart" chunks. MPEG audio data (format tag 0x55) is opened as a nested container
// through the host when the streams are counted, and the stream slots go to that container.
class WavContainer : public PcmContainerBase<WavInstance, wavDescription>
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
};
} // namespace quellor
