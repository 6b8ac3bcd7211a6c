/*
 * Opens native FLAC files and serves their compressed bytes to a decoder. open reads the metadata
 * and reports the comments, and prepareStream leaves the preparation to prepareFlacStream. seek
 * and getByteRange translate sample positions to bytes through two parallel tables: entry i of
 * sampleIndex and of offsetIndex gives the first sample and the byte position of the same FLAC
 * frame. createDecoder, seek and read all move the one borrowed reader, so their order matters,
 * while packetCursor remembers the entry last used.
 */
#include "plugins/demux_flac/FLACContainer.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ByteReaders.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/common/VorbisComments.h"
#include "plugins/demux_flac/FlacFrameScan.h"
#include "plugins/demux_flac/FlacMetadata.h"
#include "plugins/demux_flac/FlacPreparation.h"
#include "plugins/common/Magic.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace quellor
{
namespace
{
constexpr const wchar_t* flacExtensions[] = {L"flac", L"fla"};
constexpr std::int64_t minimumFileSize = 20;
constexpr int maximumCodecSize = 256;

// The entry of the last indexed frame that starts at or before frame (entry 0 before the first).
std::size_t entryHolding(const FlacInstance& flac, std::int64_t frame)
{
    // The search finds the first entry that starts after frame, so the holder is the one before
    // it: with starts 0, 4096 and 8192, frame 5000 gives entry 1.
    const auto after = std::upper_bound(flac.sampleIndex.begin(), flac.sampleIndex.end(), frame);
    return after == flac.sampleIndex.begin() ? 0 : std::size_t(after - flac.sampleIndex.begin()) - 1;
}

// The same for getByteRange, which knows fixed-size frames by arithmetic.
std::size_t entryHoldingFixed(const FlacInstance& flac, std::int64_t frame)
{
    const std::uint32_t blockSize = flac.format.framesPerPacket;
    if (blockSize == 0)
        return entryHolding(flac, frame);
    // With blocks of 4096 and a first entry at 0, frame 10000 gives entry 2. The clamp keeps
    // positions outside the indexed part within the table, which must not be empty.
    const std::int64_t entry = (frame - flac.sampleIndex.front()) / std::int64_t(blockSize);
    return std::size_t(std::clamp<std::int64_t>(entry, 0, std::int64_t(flac.sampleIndex.size()) - 1));
}

// The start of the indexed frame after the one that holds position, the reader length after the
// last. The cursor follows sequential reads, so most calls need no search.
std::int64_t nextFrameStart(FlacInstance& flac, std::int64_t position)
{
    const auto& offsets = flac.offsetIndex;
    std::size_t cursor = flac.packetCursor;
    // Takes at most one step, enough when reads run on into the next frame. The bound of cursor +
    // 2 ensures that the new entry still has a successor to compare with.
    if (cursor + 2 < offsets.size() && offsets[cursor + 1] <= position)
        ++cursor;
    if (cursor + 1 < offsets.size() && offsets[cursor] <= position && position < offsets[cursor + 1])
    {
        flac.packetCursor = std::uint32_t(cursor);
        return offsets[cursor + 1];
    }
    // Reached after larger jumps, and also for positions in the last indexed frame, which has no
    // successor to bound it.
    const auto after = std::upper_bound(offsets.begin(), offsets.end(), position);
    flac.packetCursor = std::uint32_t(after == offsets.begin() ? 0 : after - offsets.begin() - 1);
    return after == offsets.end() ? flac.reader->getLength() : *after;
}
} // namespace

const ContainerDescription flacDescription{L"FLAC container plugin by Zembra AB",
                                           L"FLAC",
                                           L"Reads native FLAC files and their Vorbis comments",
                                           flacExtensions,
                                           int(std::size(flacExtensions)),
                                           probeFirstPass | probeSecondPass};

void* FLACContainer::open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags)
{
    // The texts of refused structures are not wide, so none reaches the log.
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        if (!readsMagic(*reader, "fLaC", minimumFileSize))
            return nullptr;
        reader->skip(-4);
        auto flac = std::make_unique<FlacInstance>(reader);
        readFlacMetadata(*flac);
        // A commentPosition of 0 means that there are no comments to report; the stream marker
        // comes before them, so they cannot start there.
        if (tags != nullptr && flac->commentPosition != 0)
            reportVorbisComments(*reader, flac->commentPosition, *tags);
        return flac.release();
    });
}

int FLACContainer::getStreamCount(AudioPluginManagerInterface*, void*, ITag*)
{
    return 1;
}

int FLACContainer::prepareStream(AudioPluginManagerInterface* host, void* instance, int, bool exact)
{
    return guardedEntry(host, -1, [&] { return prepareFlacStream(host, instanceOf(instance), exact); });
}

DecoderPlugin* FLACContainer::createDecoder(AudioPluginManagerInterface* host, void* instance, int,
                                            void** decoderInstance)
{
    FlacInstance& flac = instanceOf(instance);
    char description[maximumCodecSize];
    if (flac.reader->setPosition(flac.flacStart) != flac.flacStart)
        return nullptr;
    // The description is whatever the first 256 bytes from flacStart hold, or fewer in a shorter
    // file. Reading it moves the reader that read also uses.
    const int length = flac.reader->read(description, maximumCodecSize);
    if (length <= 0)
        return nullptr;
    return host->findDecoder(this, instance, description, unsigned(length), decoderInstance);
}

void FLACContainer::getFormat(void* instance, StreamFormat* format)
{
    *format = instanceOf(instance).format;
}

void FLACContainer::getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount,
                                 std::uint64_t* startByte, std::uint64_t* endByte)
{
    const FlacInstance& flac = instanceOf(instance);
    // Without an index both outputs stay as the caller set them.
    if (flac.sampleIndex.empty())
        return;
    const auto length = std::uint64_t(flac.reader->getLength());
    std::uint64_t start = std::uint64_t(flac.offsetIndex.front());
    std::uint64_t end = length;
    // An incomplete index can answer only up to its last entry. A range beyond that gets
    // everything from the first indexed frame to the end of the file.
    if (flac.indexed || firstFrame + frameCount <= flac.sampleIndex.back())
    {
        start = std::uint64_t(flac.offsetIndex[entryHoldingFixed(flac, firstFrame)]);
        // The range ends where the first FLAC frame at or after its last sample begins: with
        // starts 0, 4096 and 8192, an end of 5000 gives entry 2 and an end of 4096 gives entry 1.
        const auto after =
            std::lower_bound(flac.sampleIndex.begin(), flac.sampleIndex.end(), firstFrame + frameCount);
        if (after != flac.sampleIndex.end())
            end = std::uint64_t(flac.offsetIndex[std::size_t(after - flac.sampleIndex.begin())]);
    }
    if (startByte != nullptr)
        *startByte = start;
    if (endByte != nullptr)
        *endByte = end;
}

int FLACContainer::seek(void* instance, std::int64_t frame, int preroll)
{
    FlacInstance& flac = instanceOf(instance);
    // A partial index is extended first, because the lookup below can only land on entries that
    // exist.
    if (!flac.indexed)
        extendFlacIndex(flac, frame);
    if (flac.sampleIndex.empty())
        return 0;
    std::size_t entry = entryHolding(flac, frame);
    // The pre-roll counts FLAC frames, not samples: from entry 5, a pre-roll of 2 starts at entry
    // 3 and one of 5 or more at entry 0.
    entry = entry > std::size_t(std::max(preroll, 0)) ? entry - std::size_t(preroll) : 0;
    flac.reader->setPosition(flac.offsetIndex[entry]);
    flac.packetCursor = std::uint32_t(entry);
    // The distance from the start of the chosen entry to the wanted sample: frame 5000 reached
    // from an entry at 4096 gives 904.
    return int(frame - flac.sampleIndex[entry]);
}

int FLACContainer::read(void* instance, void* buffer, unsigned size, bool onePacket)
{
    FlacInstance& flac = instanceOf(instance);
    const std::int64_t position = flac.reader->getPosition();
    const std::int64_t length = flac.reader->getLength();
    if (position >= length)
        return 0;
    std::int64_t end = std::min(length, position + std::int64_t(size));
    // Frame boundaries are known throughout only with a complete index; before that, a one-packet
    // read is limited just by size and the file end.
    if (onePacket && flac.indexed)
        end = std::min(end, nextFrameStart(flac, position));
    // The reader takes an int length, while size may be larger.
    return flac.reader->read(buffer, int(std::min<std::int64_t>(end - position, INT_MAX)));
}
} // namespace quellor
