/*
 * Reads the tags around an audio stream and presents the audio between them as a container, by
 * handing stream calls on to a nested container. open() locates the trailing tags first, because
 * the ID3v1 and APE reports need the bounds which that search stores in the Id3Instance, and then
 * reads the ID3v2 tag in front. With a tag sink it ends there; without one it opens the nested
 * container. The later calls work through the instance's inner handle, so they need an instance
 * that open() returned.
 */
#include "plugins/demux_id3/ID3Container.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/demux_id3/ApeTag.h"
#include "plugins/demux_id3/AudioWindow.h"
#include "plugins/demux_id3/Id3v1Tag.h"
#include "plugins/demux_id3/Id3v2Tag.h"
#include "plugins/demux_id3/TrailingTags.h"

#include <memory>

namespace quellor
{
namespace
{
constexpr const wchar_t* id3Extensions[] = {L""};
constexpr std::int64_t id3v1Size = 128;
} // namespace

const ContainerDescription id3Description{L"ID3 container plugin by Zembra AB",
                                          L"ID3",
                                          L"Reads ID3, APE and Lyrics3 tags around any audio stream",
                                          id3Extensions,
                                          int(std::size(id3Extensions)),
                                          probeFirstPass | probeSecondPass};

void* ID3Container::open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags)
{
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        // The instance takes the reader's current position as the tag start, so it must be built
        // before the trailing search moves the reader. Until release() hands it to the caller,
        // every early return destroys it.
        auto id3 = std::make_unique<Id3Instance>(reader);
        locateTrailingTags(*id3);
        if (tags != nullptr && id3->id3v1End == id3->id3v1Start + id3v1Size)
            reportId3v1Tag(*id3, *tags);
        if (tags != nullptr && id3->apeStart != id3->apeEnd)
            reportApeItems(*id3, *tags);
        readId3v2Tag(*id3, tags, *host);
        // A file without any tag is declined here, even if its audio could be read.
        if (tags != nullptr || !id3->hasAnyTag() || !openAudioWindow(*id3, *host))
            return nullptr;
        return id3.release();
    });
}

int ID3Container::getStreamCount(AudioPluginManagerInterface* host, void* instance, ITag*)
{
    return guardedEntry(host, 0, [&] { return host->getStreamCount(&instanceOf(instance).inner, nullptr); });
}

int ID3Container::prepareStream(AudioPluginManagerInterface* host, void* instance, int stream, bool exact)
{
    return guardedEntry(host, -1, [&] {
        ContainerHandle& inner = instanceOf(instance).inner;
        return inner.plugin->prepareStream(host, inner.instance, stream, exact);
    });
}

DecoderPlugin* ID3Container::createDecoder(AudioPluginManagerInterface* host, void* instance, int stream,
                                           void** decoderInstance)
{
    ContainerHandle& inner = instanceOf(instance).inner;
    if (inner.plugin == nullptr)
        return nullptr;
    return inner.plugin->createDecoder(host, inner.instance, stream, decoderInstance);
}

void ID3Container::getFormat(void* instance, StreamFormat* format)
{
    const Id3Instance& id3 = instanceOf(instance);
    StreamFormat nested = unitGainFormat();
    id3.inner.plugin->getFormat(id3.inner.instance, &nested);
    // The nested flags are kept and the instance's own are added to them.
    nested.extraFlags |= id3.extraFlags;
    *format = nested;
}

void ID3Container::getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount,
                                std::uint64_t* startByte, std::uint64_t* endByte)
{
    const Id3Instance& id3 = instanceOf(instance);
    id3.inner.plugin->getByteRange(id3.inner.instance, firstFrame, frameCount, startByte, endByte);
    // The nested container counts bytes from the start of its window, so adding windowStart gives
    // file offsets: with a window at 2048, nested byte 100 becomes 2148. Either pointer may be
    // null.
    if (startByte != nullptr)
        *startByte += std::uint64_t(id3.windowStart);
    if (endByte != nullptr)
        *endByte += std::uint64_t(id3.windowStart);
}

int ID3Container::seek(void*, std::int64_t, int)
{
    return 0;
}

int ID3Container::read(void*, void*, unsigned, bool)
{
    return 0;
}
} // namespace quellor
