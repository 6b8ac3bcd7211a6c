#pragma once

#include "plugins/common/PcmContainerBase.h"

namespace quellor
{
extern const ContainerDescription aiffDescription;

// The AIFF/AIFC container: big-endian integer samples, and in AIFC also little-endian ("sowt"),
// float32, A-law and mu-law samples.
class AiffContainer : public PcmContainerBase<PcmContainerInstance, aiffDescription>
{
public:
    void* open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags) override;
};
} // namespace quellor
