// A container module built only for the host's tests. Each build names itself (FIXTURE_NAME),
// carries its probe flags (FIXTURE_FLAGS), logs every open with the position it was asked at, and
// accepts a file that starts with its name at that position. FIXTURE_THROWS makes open throw;
// FIXTURE_NESTS makes getStreamCount open the same bytes again as a nested container.
#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ContainerHandle.h"
#include "plugins/common/ContainerPluginBase.h"
#include "plugins/common/ITag.h"
#include "plugins/common/ModuleEntry.h"
#include "plugins/common/SeekableReadInterface.h"

#include <cstring>
#include <stdexcept>

namespace
{
using namespace quellor;

constexpr char name[] = FIXTURE_NAME;
constexpr const wchar_t* extensions[] = {L"fixture"};
const ContainerDescription description{L"fixture container", L"" FIXTURE_NAME, L"", extensions, 1, FIXTURE_FLAGS};

struct FixtureInstance
{
    SeekableReadInterface* reader;
};

class FixtureContainer : public ContainerPluginBase<FixtureInstance, description>
{
public:
    void* open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags) override
    {
        host->log(L"open %s at %lld", name, static_cast<long long>(reader->getPosition()));
#ifdef FIXTURE_THROWS
        throw std::runtime_error("refused by throwing");
#endif
        char start[sizeof name - 1] = {};
        if (reader->read(start, int(sizeof start)) != int(sizeof start) || std::memcmp(start, name, sizeof start) != 0)
            return nullptr;
        if (tags != nullptr)
            tags->setTagByName("NAME", 4, tagEncodingUtf8, name, int(sizeof name - 1));
        return new FixtureInstance{reader};
    }

    int getStreamCount(AudioPluginManagerInterface* host, void* instance, ITag* tags) override
    {
#ifdef FIXTURE_NESTS
        ContainerHandle inner;
        if (!host->openContainer(instanceOf(instance).reader, &inner, tags, false))
            return 0;
        return host->getStreamCount(&inner, tags);
#else
        return 1;
#endif
    }

    int prepareStream(AudioPluginManagerInterface*, void*, int, bool) override { return 1; }

    DecoderPlugin* createDecoder(AudioPluginManagerInterface* host, void* instance, int, void** decoderInstance) override
    {
        return host->findDecoder(this, instance, "FIXTURE", 7, decoderInstance);
    }

    void getFormat(void*, StreamFormat* format) override
    {
        *format = unitGainFormat();
        format->frameCount = 1000;
        format->sampleRate = 8000.0f;
        format->channels = 2;
        format->framesPerPacket = 1;
    }

    void getByteRange(void*, std::int64_t, std::int64_t, std::uint64_t*, std::uint64_t*) override {}
    int seek(void*, std::int64_t, int) override { return 0; }
    int read(void*, void*, unsigned, bool) override { return 0; }
};
} // namespace

QUELLOR_CONTAINER_MODULE(FixtureContainer)
