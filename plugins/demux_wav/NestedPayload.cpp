#include "plugins/demux_wav/NestedPayload.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/NestingLayer.h"

namespace quellor
{
namespace
{
struct PayloadNesting;
using PayloadLayer = NestingLayer<PayloadNesting, maximumPayloadLayers>;
} // namespace

// The layer spans the stream count too: a nested WAV container opens its own payload there.
int openNestedPayload(AudioPluginManagerInterface& host, WavInstance& wav, ITag* tags)
{
    wav.inner.release();
    wav.innerReader.reset();
    const PayloadLayer layer;
    if (layer.tooDeep())
        return 0;
    wav.innerReader = std::make_unique<SeekableSubReader>(wav.reader, wav.dataStart, wav.dataEnd);
    if (!host.openContainer(wav.innerReader.get(), &wav.inner, tags, false))
        return 0;
    return host.getStreamCount(&wav.inner, tags);
}
} // namespace quellor
