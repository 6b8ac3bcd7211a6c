#include "tests/plugins/tagged/NestingHost.h"

#include "plugins/common/ContainerPluginBase.h"
#include "plugins/common/MpegFrameChain.h"
#include "plugins/common/SeekableReadInterface.h"
#include "tests/support/TagRecorder.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

using namespace quellor;

namespace
{
struct ChainInstance
{
    std::uint32_t chainPosition;
};

constexpr const wchar_t* noExtensions[] = {L""};
const ContainerDescription standInDescription{L"stand-in", L"MP3", L"", noExtensions, 1, 0};

class FrameChainStandIn : public ContainerPluginBase<ChainInstance, standInDescription>
{
public:
    void* open(AudioPluginManagerInterface*, SeekableReadInterface* reader, ITag*) override
    {
        std::uint8_t bytes[8192];
        const std::int64_t base = reader->getPosition();
        const int got = reader->read(bytes, int(std::min<std::int64_t>(8192, reader->getLength() - base)));
        FrameChainResult result;
        const std::int64_t found = findFrameChain(bytes, got, base, result);
        // A null instance tells openContainer that this plug-in does not accept the reader.
        return found < 0 ? nullptr : new ChainInstance{std::uint32_t(found)};
    }
    int getStreamCount(AudioPluginManagerInterface*, void*, ITag*) override { return 1; }
    int prepareStream(AudioPluginManagerInterface*, void*, int, bool) override { return 1; }
    DecoderPlugin* createDecoder(AudioPluginManagerInterface* host, void* instance, int, void** out) override
    {
        return host->findDecoder(this, instance, "MP3", 3, out);
    }
    void getFormat(void* instance, StreamFormat* format) override
    {
        *format = unitGainFormat();
        // Hands on the position relative to the reader's start, because base was passed to the
        // chain search.
        std::memcpy(format->containerSpecific, &instanceOf(instance).chainPosition, 4);
        format->extraFlags = 4;
    }
    void getByteRange(void*, std::int64_t, std::int64_t, std::uint64_t* start, std::uint64_t* end) override
    {
        if (start != nullptr)
            *start = nestedRangeStart;
        if (end != nullptr)
            *end = nestedRangeEnd;
    }
    int seek(void*, std::int64_t, int) override { return 0; }
    int read(void*, void*, unsigned, bool) override { return 0; }
};

// One object serves all hosts; what differs between opens lives in the ChainInstance.
FrameChainStandIn standIn;
} // namespace

void NestingHost::log(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    lines.push_back(formatPluginLog(format, arguments));
    va_end(arguments);
}

bool NestingHost::openContainer(SeekableReadInterface* reader, ContainerHandle* handle, ITag* tags, bool)
{
    ++opens;
    // Counts this open before any plug-in runs: a container opened inside another's open sees
    // depth 2, and deepest keeps that 2 after both have returned.
    deepest = std::max(deepest, ++depth);
    bool opened = false;
    for (ContainerPlugin* plugin : {nestedFirst, static_cast<ContainerPlugin*>(&standIn)})
    {
        if (plugin == nullptr || opened)
            continue;
        // A plug-in that refused the reader may have read from it, so each attempt starts again at
        // 0.
        reader->setPosition(0);
        if (void* instance = plugin->open(this, reader, tags))
        {
            handle->assign(plugin, nullptr, instance);
            opened = true;
        }
    }
    // Reached on success and on failure alike, so opens made one after another do not add up as
    // nesting.
    --depth;
    return opened;
}

int NestingHost::getStreamCount(ContainerHandle* handle, ITag* tags)
{
    return handle->plugin->getStreamCount(this, handle->instance, tags);
}

DecoderPlugin* NestingHost::findDecoder(ContainerPlugin*, void*, const char* codec, unsigned length, void**)
{
    // The length is passed along because the codec text need not end in a zero byte. The null
    // answer means that no decoder is ever supplied.
    description.assign(codec, length);
    return nullptr;
}
