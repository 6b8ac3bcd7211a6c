/*
 * Looks for a chain of frames near the reader's position and then hands out the stream's raw bytes
 * packet by packet. open indexes the first frames, prepareStream continues the scan in slices, and
 * the length, bit rate and final index exist once it has returned 1. seek and read share no
 * position of their own: seek moves the borrowed reader and read carries on from wherever that
 * reader stands.
 */
#include "plugins/demux_mp3/MP3Container.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/common/MpegFrameChain.h"
#include "plugins/common/MpegHeader.h"
#include "plugins/demux_mp3/MP3FrameScan.h"
#include "plugins/demux_mp3/MP3PacketIndex.h"
#include "plugins/demux_mp3/MP3StreamSummary.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace quellor
{
namespace
{
constexpr const wchar_t* mp3Extensions[] = {L"mp3", L"mp2", L"mpg", L"mpeg", L"mpeg2"};
constexpr std::int64_t searchSize = 8192; // bytes searched for the frame chain
constexpr std::size_t framesToOpen = 10;
constexpr int framesPerPrepareCall = 400;
constexpr int byteRangePreroll = 9; // packets before the range that the decoder needs to warm up
// Has no terminating zero, so sizeof counts three bytes and the MPEG header follows directly in
// createDecoder.
constexpr char codecPrefix[] = {'M', 'P', '3'};

std::int64_t packetOf(const MP3Instance& mp3, std::int64_t frame)
{
    // Rounds down: at 1152 sample frames per packet, frame 3000 lies in packet 2.
    return frame / std::int64_t(mp3.format.framesPerPacket);
}
} // namespace

const ContainerDescription mp3Description{L"MP3 container plugin by Zembra AB",
                                          L"MP3",
                                          L"Reads MPEG audio frame streams",
                                          mp3Extensions,
                                          int(std::size(mp3Extensions)),
                                          0};

void* MP3Container::open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag* tags)
{
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        const std::int64_t base = reader->getPosition();
        const std::int64_t size = std::clamp<std::int64_t>(reader->getLength() - base, 0, searchSize);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        if (reader->read(bytes.data(), int(size)) != size)
            return nullptr;
        FrameChainResult chain;
        const std::int64_t found = findFrameChain(bytes.data(), bytes.size(), base, chain);
        if (found < 0)
            return nullptr;

        auto mp3 = std::make_unique<MP3Instance>(reader);
        // The scan compares headers with streamClass and takes free-format lengths from
        // freeFormatLength, so both must be set before the first scanNextFrame.
        mp3->freeFormatLength = chain.freeFormatLength;
        mp3->streamClass = MpegHeader::fromBits(chain.firstHeader).headerClass();
        mp3->setChainPosition(std::uint32_t(found));
        mp3->dataEnd = mp3->scanPosition = found;
        // A header frame scans successfully without joining the index, so ten audio frames are
        // needed besides it. With fewer, the instance is freed here; otherwise the caller takes
        // ownership.
        while (mp3->frameIndex.size() < framesToOpen && scanNextFrame(*mp3))
        {
        }
        return mp3->frameIndex.size() >= framesToOpen ? mp3.release() : nullptr;
    });
}

int MP3Container::getStreamCount(AudioPluginManagerInterface* host, void* instance, ITag* tags)
{
    return 1;
}

int MP3Container::prepareStream(AudioPluginManagerInterface* host, void* instance, int stream, bool exact)
{
    return guardedEntry(host, -1, [&] {
        MP3Instance& mp3 = instanceOf(instance);
        // Scanning on after completion would append to an index that completeStream may have cut
        // to one entry.
        if (mp3.scanComplete)
            return 1;
        // Returning 0 asks for another call. With 990 frames left, two calls take 400 each and the
        // third takes 190, meets the end and returns 1.
        for (int step = 0; step < framesPerPrepareCall; ++step)
            if (!scanNextFrame(mp3))
            {
                completeStream(mp3, host);
                return 1;
            }
        return 0;
    });
}

DecoderPlugin* MP3Container::createDecoder(AudioPluginManagerInterface* host, void* instance, int stream,
                                           void** decoderInstance)
{
    const MP3Instance& mp3 = instanceOf(instance);
    const std::int64_t first = mp3.frameIndex.front();
    char description[sizeof(codecPrefix) + mpegHeaderSize];
    std::memcpy(description, codecPrefix, sizeof(codecPrefix));
    if (mp3.reader->setPosition(first) != first ||
        mp3.reader->read(description + sizeof(codecPrefix), mpegHeaderSize) != mpegHeaderSize)
        return nullptr;
    return host->findDecoder(this, instance, description, sizeof(description), decoderInstance);
}

void MP3Container::getFormat(void* instance, StreamFormat* format)
{
    *format = instanceOf(instance).format;
}

void MP3Container::getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount,
                                std::uint64_t* startByte, std::uint64_t* endByte)
{
    const MP3Instance& mp3 = instanceOf(instance);
    // With 1152 frames per packet, a range of 2304 frames from frame 23040 starts in packet 20, so
    // the bytes start at packet 11. Its last frame is in packet 21, and the end is the start of
    // packet 23, which takes in one packet more.
    if (startByte != nullptr)
        *startByte = std::uint64_t(
            packetPosition(mp3, packetOf(mp3, firstFrame) - byteRangePreroll, mp3.frameIndex.back()));
    if (endByte != nullptr)
        *endByte = std::uint64_t(packetPosition(mp3, packetOf(mp3, firstFrame + frameCount - 1) + 2, mp3.dataEnd));
}

int MP3Container::seek(void* instance, std::int64_t frame, int preroll)
{
    MP3Instance& mp3 = instanceOf(instance);
    const std::int64_t packet = std::max<std::int64_t>(packetOf(mp3, frame) - std::max(preroll, 0), 0);
    mp3.reader->setPosition(seekPosition(mp3, packet));
    mp3.packetCursor = std::uint32_t(std::min<std::int64_t>(packet, std::int64_t(mp3.frameIndex.size()) - 1));
    // The caller gets the number of frames to discard after decoding: frame 3000 with a preroll of
    // 1 starts at packet 1 and gives 3000 - 1152 = 1848.
    return int(frame - packet * std::int64_t(mp3.format.framesPerPacket));
}

int MP3Container::read(void* instance, void* buffer, unsigned size, bool onePacket)
{
    MP3Instance& mp3 = instanceOf(instance);
    const std::int64_t position = mp3.reader->getPosition();
    if (position >= mp3.dataEnd)
        return 0;
    std::int64_t end = std::min(position + std::int64_t(size), mp3.dataEnd);
    // A constant-rate packet is measured from the current position, which must therefore be a
    // frame start. Both limits still apply, so a small buffer receives only part of a packet.
    if (onePacket)
        end = std::min(end, mp3.isCbr() ? position + mp3.cbrFrameLength : vbrPacketEnd(mp3, position));
    return mp3.reader->read(buffer, int(std::min<std::int64_t>(end - position, INT_MAX)));
}
} // namespace quellor
