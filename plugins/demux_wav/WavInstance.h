#pragma once

#include "plugins/common/PcmContainerInstance.h"

#include <cstdint>

namespace quellor
{
// One opened RIFF WAVE file: the PCM container state and where its tag chunks start.
struct WavInstance : PcmContainerInstance
{
    using PcmContainerInstance::PcmContainerInstance;

    std::int64_t cartPosition = 0; // the "cart" chunk's id, 0 when none
    std::int64_t listPosition = 0; // the "LIST" chunk's id, 0 when none
    bool nested = false; // the data is another format (format tag 0x55)
};
} // namespace quellor
