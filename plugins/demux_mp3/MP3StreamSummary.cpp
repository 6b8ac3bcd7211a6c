/*
 * Turns the finished scan into the stream's length, bit rate and log lines. Both branches set
 * frameCount first, because the log line and the estimate for an unmarked end are computed from
 * it. The scan must have indexed at least one audio frame, since the first entry is read and the
 * byte span is a divisor.
 */
#include "plugins/demux_mp3/MP3StreamSummary.h"

#include <algorithm>

namespace quellor
{
namespace
{
const wchar_t* versionName(const MpegHeader& header)
{
    switch (header.version)
    {
    case MpegHeader::mpeg1:
        return L"MPEG 1";
    case MpegHeader::mpeg2:
        return L"MPEG 2";
    default:
        return L"MPEG 2.5";
    }
}

const wchar_t* layerName(const MpegHeader& header)
{
    constexpr const wchar_t* names[] = {L"Layer I", L"Layer II", L"Layer III"};
    // Layers count from 1, so only a header with a layer from 1 to 3 may come here.
    return names[header.layer - 1];
}

// lastByte is the end of the data for CBR streams and the last frame's start for VBR streams.
void logLength(AudioPluginManagerInterface& host, const MP3Instance& mp3, const wchar_t* kind, std::int64_t frames,
               std::int64_t lastByte)
{
    const auto seconds = std::int64_t(double(mp3.format.frameCount) / mp3.format.sampleRate);
    host.log(L" %d:%02d %u %ls frames start bytes %u;%u end byte %u stream size %u", int(seconds / 60),
             int(seconds % 60), unsigned(frames), kind, mp3.chainPosition(), unsigned(mp3.frameIndex.front()),
             unsigned(lastByte), unsigned(mp3.reader->getLength()));
}

// The length of the whole reader at the bytes per frame seen, for a stream whose end was not marked
// (the scan may have stopped at damage or a cut).
std::int64_t estimatedFrameCount(const MP3Instance& mp3)
{
    const std::int64_t first = mp3.frameIndex.front();
    // The product is formed in 128 bits so that a long stream cannot overflow it. If 4,000,000
    // scanned bytes held 10,000,000 frames and the reader has 5,000,000 from the first frame on,
    // the estimate is 12,500,000.
    const auto estimate = static_cast<std::int64_t>(static_cast<unsigned __int128>(mp3.reader->getLength() - first) *
                                                    std::uint64_t(mp3.format.frameCount) /
                                                    std::uint64_t(mp3.dataEnd - first));
    return std::max(estimate, mp3.format.frameCount);
}
} // namespace

void completeStream(MP3Instance& mp3, AudioPluginManagerInterface* host)
{
    StreamFormat& format = mp3.format;
    const std::int64_t first = mp3.frameIndex.front();
    const std::int64_t bytes = mp3.dataEnd - first;
    if (host != nullptr)
        host->log(L"%ls %ls %d channel %fHz", versionName(mp3.firstAudioHeader), layerName(mp3.firstAudioHeader),
                  int(format.channels), double(format.sampleRate));
    if (mp3.isCbr())
    {
        mp3.frameIndex.resize(1);
        // Counted from the bytes, as the index has just lost its other entries; the division is
        // exact because the frames are equally long and adjoin.
        const std::int64_t frames = bytes / mp3.cbrFrameLength;
        format.frameCount = frames * format.framesPerPacket;
        // At 48000 Hz, 384 bytes per packet of 1152 frames give 48000 * 384 * 8 / 1152 = 128000
        // bits per second.
        format.bitRate = format.sampleRate * float(mp3.cbrFrameLength) * 8.0f / float(format.framesPerPacket);
        if (host != nullptr)
            logLength(*host, mp3, L"CBR", frames, mp3.dataEnd);
    }
    else
    {
        const auto frames = std::int64_t(mp3.frameIndex.size());
        format.frameCount = frames * format.framesPerPacket;
        // An average over the whole span, which includes stray bytes bridged between frames.
        format.bitRate = float(double(bytes) * format.sampleRate * 8.0 / double(format.frameCount));
        if (host != nullptr)
            logLength(*host, mp3, L"VBR", frames, mp3.frameIndex.back());
    }
    format.bytesPerSample = 0;
    format.bytesPerFrame = 0;
    // A stream that simply runs to the end of the reader has no marker either; its estimate then
    // equals the counted length.
    format.nominalFrameCount = mp3.endReached ? format.frameCount : estimatedFrameCount(mp3);
    mp3.scanComplete = true;
}
} // namespace quellor
