/*
 * Pulls stored sample frames from the container in batches and hands each batch to convertFrames,
 * which writes behind the frames already delivered. decodeFrames divides by bytesPerFrame, so it
 * needs a format that has passed hasUsableFrames.
 */
#include "plugins/common/PcmFrameDecoderBase.h"

#include "plugins/common/ContainerPlugin.h"

#include <algorithm>

namespace quellor
{
namespace
{
constexpr int readBufferSize = 2048;
} // namespace

bool PcmFrameDecoderBase::hasUsableFrames(const StreamFormat& format)
{
    // At most two channels are output, so six channels of 2 bytes need only 4 bytes per frame
    // here.
    const int outputChannels = std::min<int>(format.channels, 2);
    return format.channels > 0 && format.bytesPerFrame > 0 &&
           format.bytesPerFrame >= outputChannels * format.bytesPerSample;
}

int PcmFrameDecoderBase::decodeFrames(DecoderInstance& instance, SampleSlots out, int count, bool&) const
{
    const int bytesPerFrame = instance.format.bytesPerFrame;
    const int framesPerRead = readBufferSize / bytesPerFrame;
    std::uint8_t buffer[readBufferSize];
    int delivered = 0;
    while (delivered < count)
    {
        const int wanted = std::min(framesPerRead, count - delivered);
        const int bytes = instance.container->read(instance.containerInstance, buffer, unsigned(wanted * bytesPerFrame),
                                                   false);
        // A negative result counts as no bytes and a trailing partial frame is dropped: 10 bytes
        // of 4-byte frames give 2.
        const int frames = std::clamp(bytes, 0, wanted * bytesPerFrame) / bytesPerFrame;
        convertFrames(instance, buffer, frames, {out.left + delivered, out.right + delivered});
        delivered += frames;
        if (frames < wanted)
            break;
    }
    return delivered;
}
} // namespace quellor
