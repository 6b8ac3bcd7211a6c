#include "plugins/demux_wav/WavContainer.h"

#include "plugins/common/ByteReaders.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/demux_wav/WavParse.h"
#include "plugins/demux_wav/WavTags.h"

#include <cstring>
#include <memory>

namespace quellor
{
namespace
{
constexpr const wchar_t* wavExtensions[] = {L"wav"};
constexpr std::int64_t minimumFileSize = 20;
} // namespace

const ContainerDescription wavDescription{L"WAV container plugin by Zembra AB",
                                          L"WAV",
                                          L"Reads RIFF WAVE files and their INFO and cart tags",
                                          wavExtensions,
                                          int(std::size(wavExtensions)),
                                          probeFirstPass | probeSecondPass};

void* WavContainer::open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags)
{
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        const std::int64_t riffStart = reader->getPosition();
        char magic[4];
        if (remainingBytes(*reader) < minimumFileSize || reader->read(magic, 4) != 4 ||
            std::memcmp(magic, "RIFF", 4) != 0)
            return nullptr;
        auto wav = std::make_unique<WavInstance>(reader);
        parseWav(host, *wav, riffStart);
        if (tags != nullptr)
            reportWavTags(host, *wav, *tags);
        return wav.release();
    });
}

// Serving the nested stream of MPEG audio data is not part of this container yet: such files
// report their tags but offer no stream, so the host gives them no reader.
int WavContainer::getStreamCount(AudioPluginManagerInterface*, void* instance, ITag*)
{
    const WavInstance& wav = instanceOf(instance);
    return wav.nested ? 0 : wav.streams;
}
} // namespace quellor
