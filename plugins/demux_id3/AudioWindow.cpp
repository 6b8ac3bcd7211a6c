#include "plugins/demux_id3/AudioWindow.h"

#include "plugins/common/ContainerPlugin.h"
#include "plugins/common/MpegFrameChain.h"
#include "plugins/common/NestingLayer.h"
#include "plugins/demux_id3/Id3v2Tag.h"

#include <algorithm>
#include <cstring>

namespace quellor
{
namespace
{
constexpr std::int64_t zeroSkipLimit = 100000;
constexpr std::int64_t probeLead = 4096;
constexpr std::int64_t probeSize = 8192;
constexpr std::uint32_t exactStartFlag = 1; // the audio starts at the stated end of the ID3v2 tag
constexpr std::uint32_t earlyStartFlag = 2; // it starts before it, after the last frame

struct TagNesting;
using TagLayer = NestingLayer<TagNesting, maximumTagLayers>;

struct Probes
{
    std::int64_t zeroEnd = 0; // first non-zero byte after the stated end
    std::int64_t frameChain = -1;
    FrameChainResult chain;
    std::int64_t signature = -1;
};

Probes probeAroundStatedEnd(Id3Instance& id3)
{
    SeekableReadInterface& reader = *id3.reader;
    reader.setPosition(id3.statedEnd);
    Probes probes;
    probes.zeroEnd = skipZeroBytes(reader, zeroSkipLimit);
    const std::int64_t position = probes.zeroEnd >= probeLead ? probes.zeroEnd - probeLead : 0;
    const int wanted = int(std::clamp<std::int64_t>(reader.getLength() - position, 0, probeSize));
    std::uint8_t bytes[probeSize];
    if (reader.setPosition(position) != position || reader.read(bytes, wanted) != wanted)
        return probes;
    probes.frameChain = findFrameChain(bytes, wanted, position, probes.chain);
    probes.signature = findContainerSignature(bytes, wanted, position);
    return probes;
}

// Opens [start, audio end) as a nested container. A window that is empty, or that is the whole
// reader again, would make no progress and is refused.
bool openWindowAt(Id3Instance& id3, AudioPluginManagerInterface& host, std::int64_t start)
{
    const std::int64_t end = id3.audioEnd();
    id3.inner.release();
    id3.window.reset();
    if (start < 0 || start >= end || (start == 0 && end == id3.reader->getLength()))
        return false;
    const TagLayer layer;
    if (layer.tooDeep())
        return false;
    id3.window = std::make_unique<SeekableSubReader>(id3.reader, start, end);
    id3.windowStart = start;
    if (host.openContainer(id3.window.get(), &id3.inner, nullptr, false))
        return true;
    id3.inner.release();
    id3.window.reset();
    return false;
}

// The nested container's own start position (its format's first container-specific word).
std::uint32_t nestedStreamStart(Id3Instance& id3)
{
    StreamFormat format = unitGainFormat();
    id3.inner.plugin->getFormat(id3.inner.instance, &format);
    std::uint32_t start = 0;
    std::memcpy(&start, format.containerSpecific, sizeof(start));
    return start;
}

// The audio starts after the last frame or, when an encoder's padding hides it, at the stated end.
bool openAfterFrames(Id3Instance& id3, AudioPluginManagerInterface& host)
{
    const bool paddingLeft = id3.statedEnd > id3.scanEnd;
    if (openWindowAt(id3, host, id3.scanEnd))
    {
        if (paddingLeft)
            id3.extraFlags |= nestedStreamStart(id3) == std::uint32_t(id3.statedEnd - id3.scanEnd) ? exactStartFlag
                                                                                                   : earlyStartFlag;
        return true;
    }
    if (!paddingLeft || !openWindowAt(id3, host, id3.statedEnd))
        return false;
    id3.extraFlags |= exactStartFlag;
    return true;
}
} // namespace

std::int64_t findContainerSignature(const std::uint8_t* buffer, int n, std::int64_t base)
{
    static constexpr const char* signatures[] = {"OggS", "FORM", "RIFF", ".snd", "dns.", "fLaC"};
    if (n < 4)
        return 0;
    for (int offset = 0; offset + 4 < n; ++offset)
    {
        if (base + offset == 0)
            continue;
        for (const char* signature : signatures)
            if (std::memcmp(buffer + offset, signature, 4) == 0)
                return base + offset;
    }
    return -1;
}

bool openAudioWindow(Id3Instance& id3, AudioPluginManagerInterface& host)
{
    if (!id3.hasId3v2())
        return openWindowAt(id3, host, 0);
    const Probes probes = probeAroundStatedEnd(id3);
    const std::int64_t a = probes.frameChain;
    const std::int64_t b = probes.signature;
    const std::int64_t z = probes.zeroEnd;
    if (z == a || z == b || id3.scanEnd == a || id3.scanEnd == b)
        return openWindowAt(id3, host, z == b || id3.scanEnd == b ? b : a);
    // Compared as the 32-bit values they always were: -1 is the largest unsigned value.
    if (std::int32_t(b) < std::int32_t(z) || std::int32_t(a) <= std::int32_t(b) ||
        probes.chain.chainStart <= std::uint32_t(b))
        return openAfterFrames(id3, host);
    return openWindowAt(id3, host, b);
}
} // namespace quellor
