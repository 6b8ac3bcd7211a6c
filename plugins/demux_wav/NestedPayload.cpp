#include "plugins/demux_wav/NestedPayload.h"

#include "plugins/common/AudioPluginManagerInterface.h"

namespace quellor
{
namespace
{
thread_local int openPayloadLayers = 0;

class PayloadLayer
{
public:
    PayloadLayer() { ++openPayloadLayers; }
    ~PayloadLayer() { --openPayloadLayers; }
    PayloadLayer(const PayloadLayer&) = delete;
    PayloadLayer& operator=(const PayloadLayer&) = delete;
    bool tooDeep() const { return openPayloadLayers > maximumPayloadLayers; }
};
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
