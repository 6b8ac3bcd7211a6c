#pragma once

#include "plugins/common/PcmContainerBase.h"
#include "plugins/demux_wav/WavInstance.h"

namespace quellor
{
extern const ContainerDescription wavDescription;

// The RIFF WAVE container: integer and float PCM, A-law and mu-law data, with the tags of its
// LIST/INFO and "cart" chunks. MPEG audio data (format tag 0x55) is recognised, for its tags, but
// offers no stream.
class WavContainer : public PcmContainerBase<WavInstance, wavDescription>
{
public:
    void* open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags) override;
    int getStreamCount(AudioPluginManagerInterface* host, void* instance, ITag* tags) override;
};
} // namespace quellor
