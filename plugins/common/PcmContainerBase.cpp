/*
 * Serves fixed-size PCM, A-law and mu-law frames from an opened file. Positions are computed as
 * the data start plus the frame number times the bytes per frame. seek places the shared reader
 * and read continues from wherever it stands, so a read returns the intended frames only after a
 * seek or an earlier read has left the reader there. The two helpers at the end log the duration
 * and refuse unusable formats.
 */
#include "plugins/common/PcmContainerBase.h"

#include "plugins/common/AudioPluginManagerInterface.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace quellor::pcmContainer
{
int prepareStream(const PcmContainerInstance& pcm, int stream)
{
    return stream >= 0 && stream < pcm.streams ? 1 : -1;
}

DecoderPlugin* createDecoder(AudioPluginManagerInterface* host, ContainerPlugin* self, PcmContainerInstance& pcm,
                             void** decoderInstance)
{
    switch (pcm.codec)
    {
    case PcmCodec::pcm:
        return host->findDecoder(self, &pcm, "PCM", 3, decoderInstance);
    case PcmCodec::aLaw:
        return host->findDecoder(self, &pcm, "ALAW", 4, decoderInstance);
    case PcmCodec::muLaw:
        return host->findDecoder(self, &pcm, "ULAW", 4, decoderInstance);
    case PcmCodec::none:
        break;
    }
    // A codec of none has no decoder, and the host is not asked.
    return nullptr;
}

void getByteRange(const PcmContainerInstance& pcm, std::int64_t firstFrame, std::int64_t frameCount,
                  std::uint64_t* startByte, std::uint64_t* endByte)
{
    // Held in 64 bits so that the products with frame numbers do not overflow in files beyond 2
    // GB.
    const std::int64_t bytesPerFrame = pcm.format.bytesPerFrame;
    if (startByte != nullptr)
        *startByte = std::uint64_t(pcm.dataStart + firstFrame * bytesPerFrame);
    if (endByte != nullptr)
    {
        // The end is exclusive and is cut at the end of the data when that is known, so trailing
        // chunks stay outside the range.
        std::int64_t end = pcm.dataStart + (firstFrame + frameCount) * bytesPerFrame;
        if (pcm.dataEnd != PcmContainerInstance::noDataEnd)
            end = std::min(end, pcm.dataEnd);
        *endByte = std::uint64_t(end);
    }
}

int seek(PcmContainerInstance& pcm, std::int64_t frame, int preroll)
{
    // No more frames can be dropped than lie before the target: frame 10 with a preroll of 25
    // drops 10 and lands on the data start. The inner maximum keeps the upper bound from falling
    // below 0 for a negative frame.
    const std::int64_t dropped = std::clamp<std::int64_t>(preroll, 0, std::max<std::int64_t>(frame, 0));
    pcm.reader->setPosition(pcm.dataStart + (frame - dropped) * pcm.format.bytesPerFrame);
    return int(dropped);
}

int read(PcmContainerInstance& pcm, void* buffer, unsigned size, bool onePacket)
{
    if (onePacket)
        size = std::min<unsigned>(size, pcm.format.bytesPerFrame);
    // The reader takes a signed length, so larger requests are capped rather than turning
    // negative.
    return pcm.reader->read(buffer, int(std::min<unsigned>(size, INT_MAX)));
}

void logDuration(AudioPluginManagerInterface* host, const wchar_t* prefix, const StreamFormat& format)
{
    // Parsers refuse rates of 0 and below; the bound keeps a tiny rate from overflowing the cast.
    const double seconds = std::min(double(format.frameCount) / format.sampleRate, double(INT_MAX));
    // Zero frames at a zero rate give NaN, which passes through the minimum above and must not
    // reach the cast.
    const int whole = std::isfinite(seconds) ? int(seconds) : 0;
    const std::wstring line = std::wstring(prefix) + L": %d:%02d %d channels %d bits";
    host->log(line.c_str(), whole / 60, whole % 60, int(format.channels), int(format.bitsPerSample));
}

void requireDescribableFrame(unsigned channels, unsigned bytesPerFrame, const wchar_t* text)
{
    // Zero is refused too, since a frame of no bytes would put every frame at the same position.
    if (channels == 0 || channels > UCHAR_MAX || bytesPerFrame == 0 || bytesPerFrame > UCHAR_MAX)
        throw PcmParseFailure{text};
}
} // namespace quellor::pcmContainer
