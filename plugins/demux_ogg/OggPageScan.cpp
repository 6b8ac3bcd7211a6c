/*
 * Builds the page index of an Ogg file, one page after another from the reader's position.
 * parseOggPage checks a page and then appends it to its stream's parallel vectors; the two scan
 * functions repeat it until a page is refused or their limit is met. scanPosition moves only past
 * accepted pages, so scanMorePages can resume after other code has moved the reader.
 */
#include "plugins/demux_ogg/OggPageScan.h"

#include "plugins/common/ByteReaders.h"
#include "plugins/common/Magic.h"

#include <algorithm>
#include <cstring>

namespace quellor
{
namespace
{
constexpr std::int64_t fixedHeaderSize = 27;
constexpr int openingPageLimit = 10;
constexpr std::uint8_t commentPacketPrefix[7] = {3, 'v', 'o', 'r', 'b', 'i', 's'};

bool atCapturePattern(SeekableReadInterface& reader)
{
    return readsMagic(reader, "OggS");
}

// Notes where the Vorbis comments start when the body opens with the comment packet's prefix.
void noteCommentPacket(OggInstance& ogg)
{
    // This read moves the reader into the body, so parseOggPage afterwards seeks to the page end
    // by absolute position.
    std::uint8_t prefix[sizeof commentPacketPrefix];
    if (ogg.reader->read(prefix, sizeof prefix) == sizeof prefix &&
        std::memcmp(prefix, commentPacketPrefix, sizeof prefix) == 0)
        ogg.commentPosition = ogg.reader->getPosition();
}

// The stream index of a serial number, appending a new stream for an unseen one; -1 when the
// page breaks its stream's sequence.
int streamForPage(OggInstance& ogg, std::uint32_t serial, std::uint32_t sequence)
{
    // The first page of a new serial may carry any sequence number; later ones must follow by
    // exactly one, so after 7 only 8 is accepted.
    const auto found = std::find(ogg.serials.begin(), ogg.serials.end(), serial);
    if (found == ogg.serials.end())
    {
        // All five vectors grow together because one stream index addresses them all.
        ogg.serials.push_back(serial);
        ogg.lastSequence.push_back(sequence);
        ogg.pageOffsets.emplace_back();
        ogg.pageGranules.emplace_back();
        ogg.streamEnd.push_back(0);
        return int(ogg.serials.size()) - 1;
    }
    const auto stream = std::size_t(found - ogg.serials.begin());
    if (sequence != ogg.lastSequence[stream] + 1)
        return -1;
    ogg.lastSequence[stream] = sequence;
    return int(stream);
}

bool granuleGoesBack(const std::vector<std::int64_t>& granules, std::int64_t granule)
{
    // The marker -1 is left out on both sides, as it would otherwise look like a step back: after
    // 500 a page with -1 passes, while 400 is refused.
    return !granules.empty() && granules.back() != OggInstance::noGranule && granule != OggInstance::noGranule &&
           granules.back() > granule;
}

bool someStreamHasOpeningPages(const OggInstance& ogg)
{
    return std::any_of(ogg.pageOffsets.begin(), ogg.pageOffsets.end(),
                       [](const auto& offsets) { return offsets.size() >= openingPageLimit; });
}
} // namespace

bool parseOggPage(OggInstance& ogg)
{
    SeekableReadInterface& reader = *ogg.reader;
    if (!atCapturePattern(reader))
        return false;
    readU8(reader); // structure version
    readU8(reader); // header type
    const auto granule = std::int64_t(readU64LE(reader));
    const std::uint32_t serial = readU32LE(reader);
    const std::uint32_t sequence = readU32LE(reader);
    readU32LE(reader); // the CRC is not verified
    const int segmentCount = readU8(reader);
    std::int64_t bodyLength = 0;
    for (int i = 0; i < segmentCount; ++i)
        bodyLength += readU8(reader);

    const std::int64_t bodyStart = reader.getPosition();
    const std::int64_t pageEnd = bodyStart + bodyLength;
    // Tested before the index is touched, so a truncated page adds neither a stream nor an offset.
    if (pageEnd > reader.getLength())
        return false; // the file ends inside the page
    if (sequence == 1)
        noteCommentPacket(ogg);
    if (reader.setPosition(pageEnd) != pageEnd)
        return false;

    const int stream = streamForPage(ogg, serial, sequence);
    // A new stream has no granules yet, so its first page cannot fail here and a registered stream
    // is not left without pages.
    if (stream < 0 || granuleGoesBack(ogg.pageGranules[std::size_t(stream)], granule))
        return false;
    // Works back from the end to the capture pattern: with one segment of 30 bytes and an end at
    // 58, 58 - 27 - 1 - 30 gives 0.
    ogg.pageOffsets[std::size_t(stream)].push_back(pageEnd - fixedHeaderSize - segmentCount - bodyLength);
    ogg.pageGranules[std::size_t(stream)].push_back(granule);
    ogg.streamEnd[std::size_t(stream)] = pageEnd;
    ogg.scanPosition = pageEnd;
    return true;
}

void scanOpeningPages(OggInstance& ogg)
{
    while (parseOggPage(ogg) && !someStreamHasOpeningPages(ogg))
    {
    }
}

bool scanMorePages(OggInstance& ogg, int maxPages)
{
    ogg.reader->setPosition(ogg.scanPosition);
    for (int page = 0; page < maxPages; ++page)
        if (!parseOggPage(ogg))
            return true;
    return false;
}
} // namespace quellor
