/*
 * Serves one MPEG-4 sound track from an Mpeg4Instance that open creates and the other calls get
 * back as an untyped pointer. The box walk in open notes where the tables lie, and prepareStream
 * then loads the sample sizes. Until that has happened the sample lookups behind getByteRange and
 * seek give -1. Seek also sets the sample cursor that one-packet reads follow, while plain reads
 * depend on the reader's position alone.
 */
#include "plugins/demux_mpeg4/Mpeg4Container.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/demux_mpeg4/Mpeg4BoxWalk.h"
#include "plugins/demux_mpeg4/Mpeg4Metadata.h"
#include "plugins/demux_mpeg4/Mpeg4SampleTable.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace quellor
{
namespace
{
constexpr const wchar_t* mpeg4Extensions[] = {L"mp4", L"m4a", L"m4b"};
constexpr std::uint32_t largestCodecDescription = 256;
} // namespace

const ContainerDescription mpeg4Description{L"MPEG-4 container plugin by Zembra AB",
                                            L"MPEG-4",
                                            L"Reads the sound track and metadata of MPEG-4 files",
                                            mpeg4Extensions,
                                            int(std::size(mpeg4Extensions)),
                                            probeFirstPass | probeSecondPass};

void* Mpeg4Container::open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags)
{
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        auto mp4 = std::make_unique<Mpeg4Instance>(reader);
        if (!walkMpeg4File(*mp4, *host))
            return nullptr;
        // A start of 0 means that the walk met no metadata, so there is nothing to report.
        if (tags != nullptr && mp4->udtaStart != 0)
            reportMetadataItems(*mp4, *tags);
        // Ownership passes to the caller here; on the earlier return the unique_ptr still frees
        // the instance.
        return mp4.release();
    });
}

int Mpeg4Container::getStreamCount(AudioPluginManagerInterface*, void*, ITag*)
{
    return 1;
}

int Mpeg4Container::prepareStream(AudioPluginManagerInterface* host, void* instance, int, bool)
{
    return guardedEntry(host, -1, [&] { return prepareSampleTable(instanceOf(instance)); });
}

DecoderPlugin* Mpeg4Container::createDecoder(AudioPluginManagerInterface* host, void* instance, int,
                                             void** decoderInstance)
{
    Mpeg4Instance& mp4 = instanceOf(instance);
    // The cap keeps the read inside the stack buffer: an entry of 300 bytes is handed on as its
    // first 256.
    const std::uint32_t length = std::min(mp4.sampleEntryLength, largestCodecDescription);
    char description[largestCodecDescription];
    if (mp4.reader->setPosition(mp4.sampleEntryPosition) != mp4.sampleEntryPosition ||
        mp4.reader->read(description, int(length)) != int(length))
        return nullptr;
    return host->findDecoder(this, instance, description, length, decoderInstance);
}

void Mpeg4Container::getFormat(void* instance, StreamFormat* format)
{
    *format = instanceOf(instance).format;
}

void Mpeg4Container::getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount,
                                  std::uint64_t* startByte, std::uint64_t* endByte)
{
    Mpeg4Instance& mp4 = instanceOf(instance);
    if (startByte != nullptr)
        *startByte = std::uint64_t(lookupSample(mp4, firstFrame, lookupStartMode));
    // End mode rounds up to the next sample start. With 1024-frame samples, frames 0 to 1024 end
    // where sample 1 begins, and one frame more moves the end to sample 2.
    if (endByte != nullptr)
        *endByte = std::uint64_t(lookupSample(mp4, firstFrame + frameCount, lookupEndMode));
}

int Mpeg4Container::seek(void* instance, std::int64_t frame, int preroll)
{
    std::int64_t sampleFrame = 0;
    // The lookup lands on a sample start, and the result is how many frames lie between it and the
    // wanted frame. Frame 5000 without preroll lands on sample 4, which starts at frame 4096, so
    // 904 is returned.
    lookupSample(instanceOf(instance), frame, preroll, true, &sampleFrame);
    return int(frame - sampleFrame);
}

int Mpeg4Container::read(void* instance, void* buffer, unsigned size, bool onePacket)
{
    Mpeg4Instance& mp4 = instanceOf(instance);
    // A one-packet read takes its place from the cursor, so a seek has to come first.
    if (onePacket)
        return readOneSample(mp4, buffer, size);
    // The reader takes a signed size, so larger requests are cut to INT_MAX.
    return mp4.reader->read(buffer, int(std::min<unsigned>(size, INT_MAX)));
}
} // namespace quellor
