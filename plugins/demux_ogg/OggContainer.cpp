/*
 * Serves Ogg streams from per-stream lists of page offsets and granules, so positions are found by
 * page and not by packet. open collects the opening pages and the comments, and repeated
 * prepareStream calls extend the lists. createDecoder stores the selected stream, which the
 * format, byte range, seek and read calls then use, so it has to come before them. Seek and
 * one-packet reads also share a page cursor.
 */
#include "plugins/demux_ogg/OggContainer.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ByteReaders.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/common/VorbisComments.h"
#include "plugins/demux_ogg/OggPageScan.h"
#include "plugins/demux_ogg/OggPageSearch.h"
#include "plugins/common/Magic.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace quellor
{
namespace
{
constexpr const wchar_t* oggExtensions[] = {L"ogv", L"oga", L"ogx", L"ogg"};
constexpr std::int64_t minimumFileSize = 20;
// Bounds the work of one prepareStream call, so the caller gets control back between batches of a
// long file.
constexpr int pagesPerPrepareCall = 100;
constexpr std::int64_t maximumCodecPageSize = 16000;

std::size_t streamCount(const OggInstance& ogg)
{
    return ogg.serials.size();
}

bool isStream(const OggInstance& ogg, int stream)
{
    // The sign is tested before the cast, which would turn a negative number into a huge index.
    return stream >= 0 && std::size_t(stream) < streamCount(ogg);
}

const std::vector<std::int64_t>& selectedOffsets(const OggInstance& ogg)
{
    // The index isn't checked here; callers first make sure through isStream or hasSelectedPages
    // that the selection is valid.
    return ogg.pageOffsets[std::size_t(ogg.selectedStream)];
}

const std::vector<std::int64_t>& selectedGranules(const OggInstance& ogg)
{
    return ogg.pageGranules[std::size_t(ogg.selectedStream)];
}

bool hasSelectedPages(const OggInstance& ogg)
{
    return isStream(ogg, ogg.selectedStream) && !selectedOffsets(ogg).empty();
}

void logStreams(AudioPluginManagerInterface* host, const OggInstance& ogg)
{
    for (std::size_t stream = 0; stream < streamCount(ogg); ++stream)
    {
        // front() and back() below need at least one page in each stream's lists.
        const auto& offsets = ogg.pageOffsets[stream];
        host->log(L"Ogg stream %d: %d pages, %d frames, start byte %u end byte %u stream size %u", int(stream),
                  int(offsets.size()), int(ogg.pageGranules[stream].back()), unsigned(offsets.front()),
                  unsigned(offsets.back()), unsigned(ogg.reader->getLength()));
    }
}

// Cuts a one-packet read that would end at end at the start of the selected stream's next page.
// The cursor remembers the page the position lies in, so sequential reads skip the search.
std::int64_t onePacketEnd(OggInstance& ogg, std::int64_t position, std::int64_t end, bool cutAtEnd)
{
    const auto& offsets = selectedOffsets(ogg);
    const std::size_t cursor = ogg.pageCursor;
    // The remembered page serves only if the position lies inside it and two more pages follow;
    // otherwise the search below finds the page anew.
    if (cursor + 2 < offsets.size() && offsets[cursor] <= position && offsets[cursor + 1] > position)
    {
        // Moved ahead on the assumption that the read reaches the next page. With pages at 0, 4000
        // and 9000, a read from 1000 to 6000 is cut at 4000 and the cursor stays on page 1. A read
        // from 1000 to 3000 puts it back on page 0, unless the stream's end limited it.
        ++ogg.pageCursor;
        if (end > offsets[cursor + 1])
            return offsets[cursor + 1];
        if (!cutAtEnd)
            --ogg.pageCursor;
        return end;
    }
    // upper_bound gives the first page that starts after the position, so a position exactly on a
    // page start belongs to that page. With the same pages, 4000 sets the cursor to 1 and cuts at
    // 9000.
    const auto after = std::upper_bound(offsets.begin(), offsets.end(), position);
    // In the last page there is no later start to cut at.
    if (after == offsets.end())
        return end;
    // A position before the first page has no page in front of it, so the cursor stays at 0.
    ogg.pageCursor = unsigned(after - offsets.begin()) - (after == offsets.begin() ? 0 : 1);
    return std::min(end, *after);
}
} // namespace

const ContainerDescription oggDescription{L"OGG container plugin by Zembra AB",
                                          L"OGG",
                                          L"Reads Ogg streams and their Vorbis comments",
                                          oggExtensions,
                                          int(std::size(oggExtensions)),
                                          probeFirstPass | probeSecondPass};

void* OggContainer::open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags)
{
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        if (!readsMagic(*reader, "OggS", minimumFileSize))
            return nullptr;
        // Back over the four magic bytes, so that the page scan begins at the start of the first
        // page.
        reader->skip(-4);
        auto ogg = std::make_unique<OggInstance>(reader);
        scanOpeningPages(*ogg);
        if (tags != nullptr && ogg->commentPosition != 0)
            reportVorbisComments(*reader, ogg->commentPosition, *tags);
        // Without a stream the instance is freed on return; otherwise the caller takes ownership.
        return streamCount(*ogg) > 0 ? ogg.release() : nullptr;
    });
}

int OggContainer::getStreamCount(AudioPluginManagerInterface* host, void* instance, ITag* tags)
{
    return int(streamCount(instanceOf(instance)));
}

int OggContainer::prepareStream(AudioPluginManagerInterface* host, void* instance, int stream, bool exact)
{
    return guardedEntry(host, -1, [&] {
        OggInstance& ogg = instanceOf(instance);
        // 0 tells the caller to call again, 1 that the scan has finished; -1 is kept for failure.
        if (!scanMorePages(ogg, pagesPerPrepareCall))
            return 0;
        logStreams(host, ogg);
        return 1;
    });
}

DecoderPlugin* OggContainer::createDecoder(AudioPluginManagerInterface* host, void* instance, int stream,
                                           void** decoderInstance)
{
    OggInstance& ogg = instanceOf(instance);
    // Stored before the checks because selectedOffsets and selectedGranules read it.
    ogg.selectedStream = stream;
    // The second page is needed to measure the first, and a last granule of 0 means that the
    // stream has no frames to decode.
    if (!isStream(ogg, stream) || selectedOffsets(ogg).size() < 2 || selectedGranules(ogg).back() == 0)
        return nullptr;
    // The codec description is the stream's whole first page.
    const auto& offsets = selectedOffsets(ogg);
    // The length is the distance to this stream's next page. Pages of other streams may lie
    // between the two, and the cap bounds the buffer then.
    const std::int64_t length = std::min(offsets[1] - offsets[0], maximumCodecPageSize);
    std::vector<char> page(static_cast<std::size_t>(length));
    if (ogg.reader->setPosition(offsets[0]) != offsets[0] || ogg.reader->read(page.data(), int(length)) != length)
        return nullptr;
    return host->findDecoder(this, instance, page.data(), unsigned(length), decoderInstance);
}

void OggContainer::getFormat(void* instance, StreamFormat* format)
{
    const OggInstance& ogg = instanceOf(instance);
    *format = StreamFormat{};
    const auto length = std::uint64_t(ogg.reader->getLength());
    format->byteLength = length;
    // Without a valid selection the caller gets the byte length and default values for the rest.
    if (!hasSelectedPages(ogg))
        return;
    const auto lastGranule = std::uint64_t(selectedGranules(ogg).back());
    format->frameCount = std::int64_t(lastGranule);
    // Scales the frames by the share of the file that lies before the stream's end: 1000000 frames
    // with an end at byte 900 of 1000 give 900000. The test keeps an empty file from dividing by
    // zero.
    if (length > 0)
        format->nominalFrameCount =
            std::int64_t(lastGranule * std::uint64_t(ogg.streamEnd[std::size_t(ogg.selectedStream)]) / length);
}

void OggContainer::getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount,
                                std::uint64_t* startByte, std::uint64_t* endByte)
{
    const OggInstance& ogg = instanceOf(instance);
    if (!hasSelectedPages(ogg))
        return;
    const auto& offsets = selectedOffsets(ogg);
    const auto& granules = selectedGranules(ogg);
    if (startByte != nullptr)
        *startByte = std::uint64_t(offsets[oggPageForFrame(granules, firstFrame)]);
    if (endByte != nullptr)
    {
        // The end page belongs to the range as a whole, so the range stops where the next page
        // starts. The last page has no successor and uses the stream's end.
        const std::size_t endPage = oggEndPageForFrame(granules, firstFrame + frameCount);
        *endByte = std::uint64_t(endPage + 1 < offsets.size() ? offsets[endPage + 1]
                                                              : ogg.streamEnd[std::size_t(ogg.selectedStream)]);
    }
}

int OggContainer::seek(void* instance, std::int64_t frame, int preroll)
{
    OggInstance& ogg = instanceOf(instance);
    if (!hasSelectedPages(ogg))
        return 0;
    std::size_t page = oggPageForFrame(selectedGranules(ogg), frame);
    // Preroll counts pages here: page 10 with a preroll of 2 becomes 8, and a preroll that reaches
    // the first page or beyond gives 0.
    page = page > std::size_t(std::max(preroll, 0)) ? page - std::size_t(preroll) : 0;
    ogg.reader->setPosition(selectedOffsets(ogg)[page]);
    // Kept in step with the reader so that the next one-packet read can skip the search.
    ogg.pageCursor = unsigned(page);
    // The result is measured from the granule of the page landed on, after preroll: frame 50000
    // with a granule of 48000 gives 2000.
    return int(frame - selectedGranules(ogg)[page]);
}

int OggContainer::read(void* instance, void* buffer, unsigned size, bool onePacket)
{
    OggInstance& ogg = instanceOf(instance);
    if (!hasSelectedPages(ogg))
        return 0;
    const std::int64_t position = ogg.reader->getPosition();
    const std::int64_t streamEnd = ogg.streamEnd[std::size_t(ogg.selectedStream)];
    if (position >= streamEnd)
        return 0;
    // Remembered separately because onePacketEnd moves the cursor differently when the stream's
    // end, not the buffer, limits the read.
    const bool cutAtEnd = position + std::int64_t(size) > streamEnd;
    std::int64_t end = cutAtEnd ? streamEnd : position + std::int64_t(size);
    if (onePacket)
        end = onePacketEnd(ogg, position, end, cutAtEnd);
    return ogg.reader->read(buffer, int(std::min<std::int64_t>(end - position, INT_MAX)));
}
} // namespace quellor
