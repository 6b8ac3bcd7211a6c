/*
 * Joins an opened container and its decoder into one track that delivers float samples. The
 * constructor takes the container over and asks the decoder for its format, and read uses that
 * format to decide whether the decoded samples still need converting.
 */
#include "audioengine/plugin_host/AudioTrack.h"

#include "foundation/conversion/Int32ToFloat.h"

namespace quellor
{

AudioTrack::AudioTrack(ContainerHandle& opened, DecoderPlugin* decoder, void* decoderInstance)
    : decoder(decoder), decoderInstance(decoderInstance), format(unitGainFormat())
{
    opened.moveTo(handle);
    decoder->getOutputFormat(decoderInstance, &format);
}

AudioTrack::~AudioTrack()
{
    // The decoder was created from the container, so it goes before the container is released.
    if (decoderInstance != nullptr)
        decoder->destroy(decoderInstance);
    handle.release();
}

bool AudioTrack::read(float** channels, std::int64_t firstFrame, int frameCount)
{
    DecodeTarget target{channels[0], channels[1]};
    const bool ok = decoder->decode(decoderInstance, &target, firstFrame, frameCount);
    // Conversion also runs after a failed decode, so the buffers hold floats either way.
    if ((format.flags & StreamFormat::floatSamples) == 0)
        for (int channel = 0; channel < 2; ++channel)
            if (channels[channel] != nullptr)
                // Left-justified int32 decoder output, held in the float slots, converted in place.
                convertInt32ToFloat(reinterpret_cast<const int*>(channels[channel]), channels[channel],
                                    frameCount, 32, format.gain);
    return ok;
}
} // namespace quellor
