#pragma once

#include "plugins/common/ContainerHandle.h"
#include "plugins/common/PcmContainerInstance.h"
#include "plugins/common/SeekableSubReader.h"

#include <cstdint>
#include <memory>

namespace quellor
{
// One opened RIFF WAVE file: the PCM container state, where its tag chunks start and, for
// compressed data, the container that reads the data chunk.
struct WavInstance : PcmContainerInstance
{
    using PcmContainerInstance::PcmContainerInstance;

    std::int64_t cartPosition = 0; // the "cart" chunk's id, 0 when none
    std::int64_t listPosition = 0; // the "LIST" chunk's id, 0 when none
    bool nested = false; // the data is another format (format tag 0x55)
    std::unique_ptr<SeekableSubReader> innerReader; // the data chunk, for the nested container
    ContainerHandle inner; // declared after its reader, so it is closed before the reader goes

    bool hasInner() const { return inner.plugin != nullptr && inner.instance != nullptr; }
};
} // namespace quellor
