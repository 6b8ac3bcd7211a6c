#pragma once

#include "plugins/common/PcmContainerBase.h"

namespace quellor
{
// A Sun/NeXT sound file: ".snd" with big-endian header and samples, "dns." with little-endian ones.
struct SndInstance : PcmContainerInstance
{
    using PcmContainerInstance::PcmContainerInstance;
    bool littleEndian = false;
};

extern const ContainerDescription sndDescription;

// The SND/AU container: 8 to 32-bit integer, float32, A-law and mu-law sample files.
class SndContainer : public PcmContainerBase<SndInstance, sndDescription>
{
public:
    void* open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags) override;
};
} // namespace quellor
