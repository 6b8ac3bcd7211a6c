#include "audioengine/plugin_host/AudioTrack.h"

#include <bit>
#include <cstdint>

namespace quellor
{
namespace
{
// Left-justified int32 decoder output, held in the float slots, to float: x * gain / 2^31.
void convertLeftJustifiedToFloat(float* samples, int count, float gain)
{
    const float scale = gain / 2147483648.0f;
    for (int i = 0; i < count; ++i)
        samples[i] = float(std::bit_cast<std::int32_t>(samples[i])) * scale;
}
} // namespace

AudioTrack::AudioTrack(ContainerHandle& opened, DecoderPlugin* decoder, void* decoderInstance)
    : decoder(decoder), decoderInstance(decoderInstance), format(unitGainFormat())
{
    opened.moveTo(handle);
    decoder->getOutputFormat(decoderInstance, &format);
}

AudioTrack::~AudioTrack()
{
    if (decoderInstance != nullptr)
        decoder->destroy(decoderInstance);
    handle.release();
}

bool AudioTrack::read(float** channels, std::int64_t firstFrame, int frameCount)
{
    DecodeTarget target{channels[0], channels[1]};
    const bool ok = decoder->decode(decoderInstance, &target, firstFrame, frameCount);
    if ((format.flags & StreamFormat::floatSamples) == 0)
        for (int channel = 0; channel < 2; ++channel)
            if (channels[channel] != nullptr)
                convertLeftJustifiedToFloat(channels[channel], frameCount, format.gain);
    return ok;
}
} // namespace quellor
