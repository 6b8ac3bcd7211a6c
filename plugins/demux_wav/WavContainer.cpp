/*
 * Serves RIFF WAVE files either as plain samples through PcmContainerBase or, when the data is
 * another format, through a nested container. open parses the chunks and reports the tags but does
 * not open the nested container; getStreamCount does that, so it has to run before prepareStream
 * and createDecoder can succeed on such a file. From then on calls are forwarded to the inner
 * plugin, with formats and byte ranges adapted to the outer file.
 */
#include "plugins/demux_wav/WavContainer.h"

#include "plugins/common/ByteReaders.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/demux_wav/NestedPayload.h"
#include "plugins/demux_wav/WavParse.h"
#include "plugins/demux_wav/WavTags.h"
#include "plugins/common/Magic.h"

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
        if (!readsMagic(*reader, "RIFF", minimumFileSize))
            return nullptr;
        auto wav = std::make_unique<WavInstance>(reader);
        // Continues from the reader's position just after the RIFF id, where the size field
        // stands.
        parseWav(host, *wav, riffStart);
        // Tags come after parsing because that is what records where the cart and LIST chunks
        // start. A null tags pointer skips them.
        if (tags != nullptr)
            reportWavTags(host, *wav, *tags);
        // Ownership passes to the caller as a plain pointer; until here an exception destroys the
        // instance.
        return wav.release();
    });
}

int WavContainer::getStreamCount(AudioPluginManagerInterface* host, void* instance, ITag* tags)
{
    WavInstance& wav = instanceOf(instance);
    if (!wav.nested || wav.streams == 0)
        return wav.streams;
    // Each call on a nested file closes the inner container and opens a new one, so inner instance
    // pointers taken earlier do not outlive it.
    return guardedEntry(host, 0, [&] { return openNestedPayload(*host, wav, tags); });
}

int WavContainer::prepareStream(AudioPluginManagerInterface* host, void* instance, int stream, bool exact)
{
    WavInstance& wav = instanceOf(instance);
    if (!wav.nested)
        return PcmContainerBase::prepareStream(host, instance, stream, exact);
    return guardedEntry(host, -1, [&] {
        // Without an inner container, because none was opened yet or none accepted the data, the
        // result is -1.
        return wav.hasInner() ? wav.inner.plugin->prepareStream(host, wav.inner.instance, stream, exact) : -1;
    });
}

// The decoder binds to the nested container, which then serves its seeks and reads directly.
DecoderPlugin* WavContainer::createDecoder(AudioPluginManagerInterface* host, void* instance, int stream,
                                           void** decoderInstance)
{
    WavInstance& wav = instanceOf(instance);
    if (!wav.nested)
        return PcmContainerBase::createDecoder(host, instance, stream, decoderInstance);
    return guardedEntry<DecoderPlugin*>(host, nullptr, [&]() -> DecoderPlugin* {
        return wav.hasInner() ? wav.inner.plugin->createDecoder(host, wav.inner.instance, stream, decoderInstance)
                              : nullptr;
    });
}

// The file's own format (the fact length counts decoded samples), with the nesting bits of the
// nested container's format carried upward.
void WavContainer::getFormat(void* instance, StreamFormat* format)
{
    const WavInstance& wav = instanceOf(instance);
    StreamFormat result = wav.format;
    if (wav.hasInner())
    {
        StreamFormat nested = unitGainFormat();
        wav.inner.plugin->getFormat(wav.inner.instance, &nested);
        // Only extraFlags is merged. Channels, sample rate and frame counts stay those of the
        // outer fmt and fact chunks, even where the nested format differs.
        result.extraFlags |= nested.extraFlags;
    }
    *format = result;
}

// The nested container's positions are relative to the data chunk.
void WavContainer::getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount,
                                std::uint64_t* startByte, std::uint64_t* endByte)
{
    const WavInstance& wav = instanceOf(instance);
    // Also covers a nested file whose inner container is not open; its range is then computed from
    // the outer format.
    if (!wav.hasInner())
    {
        PcmContainerBase::getByteRange(instance, firstFrame, frameCount, startByte, endByte);
        return;
    }
    wav.inner.plugin->getByteRange(wav.inner.instance, firstFrame, frameCount, startByte, endByte);
    // Either pointer may be null when only one end is wanted. With the data at 44, a nested range
    // of 0 to 417 becomes 44 to 461.
    if (startByte != nullptr)
        *startByte += std::uint64_t(wav.dataStart);
    if (endByte != nullptr)
        *endByte += std::uint64_t(wav.dataStart);
}
} // namespace quellor
